#pragma once
// 16-bit mono PCM in the RIFF WAVE layout: for inspecting clips and for handing them to the mixer.
#include <cstdint>
#include <string>
#include <vector>

namespace wattle {

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int sampleRate);
bool writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                  std::string& error);

}  // namespace wattle
