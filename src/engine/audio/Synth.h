#pragma once
// Renders sound recipes to 16-bit mono samples, normalised to one loudness.
//
// Loudness is a gated RMS, a simple cousin of LUFS without the frequency weighting: the clip is
// cut into 20 ms blocks, blocks more than 20 dB below the loudest one are left out (so a long
// quiet tail does not pull a short loud sound down), and the mean power of the rest, in dB
// against full scale, is the loudness. Every clip is brought to kLoudnessTarget plus its
// recipe's own offset, peaks are softly limited below full scale, the DC offset is removed and
// the clip fades in over 1.5 ms and out over 10 ms so it starts and ends at silence.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace wattle {

constexpr int kSampleRate = 44100;      // Hz, mono
constexpr float kLoudnessTarget = -20;  // dB gated RMS against full scale
constexpr float kPeakCeiling = 0.93f;   // of full scale; about -0.6 dB

// The recipe's samples (length: the end of its last layer). `seed` varies the noise, so two
// clips from one recipe text can differ.
std::vector<std::int16_t> synthesise(const SoundRecipe& recipe, std::uint32_t seed = 0);

// Gated RMS loudness in dB against full scale (see above); -120 for silence.
float loudnessDb(const std::vector<float>& samples);
float loudnessDb(const std::vector<std::int16_t>& samples);

}  // namespace wattle
