#pragma once
// Linked shader programs kept between runs where the driver can hand them out
// (glGetProgramBinary): one file beside the preferences, made by one driver (its vendor,
// renderer and version). A file of another driver, or one that does not read back whole, is
// thrown away and every program built anew; a kept program the driver no longer links is built
// anew too.
#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wattle {

struct KeptProgram {
    std::uint32_t format = 0;  // the driver's binary format
    std::string bytes;
};

// The file's bytes for `driver`, and reading them back: false with the reason (and nothing in
// `out`) for another driver's file or a damaged one.
std::string writeProgramFile(const std::string& driver,
                             const std::map<std::uint64_t, KeptProgram>& programs);
bool readProgramFile(const std::string& data, const std::string& driver,
                     std::map<std::uint64_t, KeptProgram>& out, std::string& why);

// The key of a program's two stages as compiled.
std::uint64_t programKey(const std::string& vertex, const std::string& fragment);

class ProgramCache {
public:
    // The one the current context's programs use (GlProgram::build); off until opened.
    static ProgramCache& current();

    // Reads `path` for the current context's driver; stays off when the driver has no binary
    // formats or the path is empty.
    void open(const std::string& path);
    void close();
    bool on() const { return on_; }

    // A linked program from the kept binary, or 0 when none is kept or the driver refuses it.
    GLuint load(std::uint64_t key);
    // Asks the driver to keep a program's binary retrievable; before it links.
    void prepare(GLuint program) const;
    // Keeps a program just linked.
    void keep(std::uint64_t key, GLuint program);
    // Writes the file, atomically, when something new was kept since it was read.
    void save();

private:
    bool on_ = false;
    bool changed_ = false;
    std::string path_;
    std::string driver_;
    std::map<std::uint64_t, KeptProgram> programs_;
};

}  // namespace wattle
