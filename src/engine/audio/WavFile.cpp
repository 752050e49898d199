#include "engine/audio/WavFile.h"

#include "platform/files/Files.h"

namespace wattle {

namespace {
// Appends the low `bytes` bytes of v, lowest first, as RIFF stores numbers: put(b, 300, 2) appends
// 44, then 1.
void put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void tag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}
}  // namespace

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + data);
    tag(b, "RIFF");
    // The size counts neither the RIFF tag nor itself, 8 of the 44 header bytes: 100 samples make
    // data 200 and this field 236.
    put(b, 36 + data, 4);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put(b, 16, 4);  // format chunk size
    put(b, 1, 2);   // PCM
    put(b, 1, 2);   // mono
    put(b, static_cast<std::uint32_t>(sampleRate), 4);
    put(b, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
    put(b, 2, 2);                                           // bytes per frame
    put(b, 16, 2);                                          // bits per sample
    tag(b, "data");
    put(b, data, 4);
    // The cast keeps the bits of a negative sample: -2 becomes 0xFFFE, stored as FE FF.
    for (std::int16_t s : samples) put(b, static_cast<std::uint16_t>(s), 2);
    return b;
}

Result<> writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                      int sampleRate) {
    std::vector<std::uint8_t> b = wavBytes(samples, sampleRate);
    std::string why;
    if (!writeOutputFile(path, std::string(b.begin(), b.end()), why))
        // "PATH: cannot be written (...)", "PATH: is a FIFO, ..."
        return fail(path + ": " + (why.starts_with(path + " ") ? why.substr(path.size() + 1) : why));
    return {};
}

}  // namespace wattle
