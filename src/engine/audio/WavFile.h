#pragma once
// 16-bit mono PCM in the RIFF WAVE layout: for inspecting clips and for handing them to the mixer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace wattle {

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int sampleRate);
Result<> writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                      int sampleRate);

}  // namespace wattle
