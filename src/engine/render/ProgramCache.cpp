#include "engine/render/ProgramCache.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "platform/files/Files.h"

namespace wattle {

namespace {

constexpr char kMagic[] = "WATTLE PROGRAMS 1\n";
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxPrograms = 512;

template <class T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool take(const std::string& in, std::size_t& at, T& v) {
    if (in.size() - at < sizeof v)
        return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

std::string glText(GLenum name) {
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

}  // namespace

std::uint64_t programKey(const std::string& vertex, const std::string& fragment) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over both, a zero byte between
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0) * 1099511628211ull;
    };
    mix(vertex);
    mix(fragment);
    return h;
}

std::string writeProgramFile(const std::string& driver,
                             const std::map<std::uint64_t, KeptProgram>& programs) {
    std::string out = kMagic;
    put(out, static_cast<std::uint32_t>(driver.size()));
    out += driver;
    put(out, static_cast<std::uint32_t>(programs.size()));
    for (const auto& [key, p] : programs) {
        put(out, key);
        put(out, p.format);
        put(out, static_cast<std::uint32_t>(p.bytes.size()));
        out += p.bytes;
    }
    return out;
}

bool readProgramFile(const std::string& data, const std::string& driver,
                     std::map<std::uint64_t, KeptProgram>& out, std::string& why) {
    out.clear();
    std::size_t at = std::strlen(kMagic);
    if (data.compare(0, at, kMagic) != 0) {
        why = "not a file of kept programs";
        return false;
    }
    std::uint32_t n = 0;
    if (!take(data, at, n) || data.size() - at < n) {
        why = "cut short";
        return false;
    }
    if (data.compare(at, n, driver) != 0 || n != driver.size()) {
        why = "made by another driver";
        return false;
    }
    at += n;
    std::uint32_t count = 0;
    if (!take(data, at, count) || count > kMaxPrograms) {
        why = "cut short or too many programs";
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t key = 0;
        KeptProgram p;
        std::uint32_t size = 0;
        if (!take(data, at, key) || !take(data, at, p.format) || !take(data, at, size) ||
            data.size() - at < size) {
            out.clear();
            why = "cut short";
            return false;
        }
        p.bytes.assign(data, at, size);
        at += size;
        out[key] = std::move(p);
    }
    if (at != data.size()) {
        out.clear();
        why = "more bytes than its programs";
        return false;
    }
    return true;
}

ProgramCache& ProgramCache::current() {
    static ProgramCache cache;
    return cache;
}

void ProgramCache::open(const std::string& path) {
    close();
    GLint formats = 0;  // none under WebGL
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (path.empty() || formats <= 0 || glGetError() != GL_NO_ERROR)
        return;
    on_ = true;
    path_ = path;
    driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION) + "\n" +
              glText(GL_SHADING_LANGUAGE_VERSION);
    std::optional<std::string> data = readWholeFile(path, kMaxFileBytes);
    if (!data)
        return;  // none yet
    std::string why;
    if (!readProgramFile(*data, driver_, programs_, why)) {
        Log::line("Kept shader programs in " + path + ": " + why + "; built anew");
        changed_ = true;  // written over with this driver's
    }
}

void ProgramCache::close() {
    *this = ProgramCache();
}

GLuint ProgramCache::load(std::uint64_t key) {
    auto found = programs_.find(key);
    if (!on_ || found == programs_.end())
        return 0;
    GLuint p = glCreateProgram();
    glProgramBinary(p, found->second.format, found->second.bytes.data(),
                    static_cast<GLsizei>(found->second.bytes.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok && glGetError() == GL_NO_ERROR)
        return p;
    glDeleteProgram(p);
    programs_.erase(found);  // stale: linked anew and kept again
    changed_ = true;
    return 0;
}

void ProgramCache::prepare(GLuint program) const {
    if (on_)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::keep(std::uint64_t key, GLuint program) {
    if (!on_)
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxFileBytes / 8) {
        glGetError();
        return;
    }
    KeptProgram kept;
    kept.bytes.resize(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, kept.bytes.data());
    if (glGetError() != GL_NO_ERROR || written <= 0)
        return;
    kept.bytes.resize(static_cast<std::size_t>(written));
    kept.format = format;
    programs_[key] = std::move(kept);
    changed_ = true;
}

void ProgramCache::save() {
    if (!on_ || !changed_ || savingOff())
        return;
    std::string error;
    if (writeFileAtomically(path_, writeProgramFile(driver_, programs_), error))
        changed_ = false;
    else
        Log::line("Kept shader programs not saved: " + error);
}

}  // namespace wattle
