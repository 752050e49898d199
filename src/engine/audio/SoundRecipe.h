#pragma once
// A sound recipe: the few numbers a clip is synthesised from, read from assets/sounds/NAME.json.
//
//   {"about": "what it is", "loudness": -3,          // dB against the common target (optional)
//    "layers": [{"source": "white", "seconds": 0.2, "delay": 0, "gain": 1,
//                "frequency": 440, "sweepTo": 220,    // Hz; exponential glide over the layer
//                "vibrato": {"rate": 14, "depth": 2}, // Hz, semitones
//                "tremolo": {"rate": 14, "depth": 0.6},
//                "partials": [{"ratio": 1, "gain": 1}, {"ratio": 2.76, "gain": 0.4}],
//                "envelope": {"attack": 0.002, "decay": 0.1, "sustain": 0, "release": 0.02},
//                "filters": [{"type": "lowpass", "cutoff": 3000, "sweepTo": 600, "resonance": 0.7},
//                            {"type": "formant", "formants": [{"frequency": 700, "q": 6}]}]}]}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace wattle {

enum class SoundSource { Sine, Square, Saw, Triangle, White, Pink };
enum class FilterType { LowPass, HighPass, BandPass, Formant };

struct Envelope {
    float attack = 0.002f;  // s, linear rise
    float decay = 0.1f;     // s, exponential fall to the sustain level
    float sustain = 0;      // 0..1
    float release = 0.02f;  // s, fall to silence at the layer's end
};

struct Formant {
    float frequency = 700;  // Hz
    float q = 6;
    float gain = 1;
};

struct Filter {
    FilterType type = FilterType::LowPass;
    float cutoff = 1000;       // Hz (centre for band-pass)
    float sweepTo = 0;         // Hz at the layer's end; 0 keeps the cutoff
    float resonance = 0.707f;  // Q
    std::vector<Formant> formants;
};

struct Partial {
    float ratio = 1;  // of the layer's frequency
    float gain = 1;
};

struct SoundLayer {
    SoundSource source = SoundSource::Sine;
    float seconds = 0.1f;
    float delay = 0;  // s after the clip's start
    float gain = 1;
    float frequency = 440;                    // Hz; oscillators only
    float sweepTo = 0;                        // Hz; 0 keeps the frequency
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1 of the amplitude
    std::vector<Partial> partials;            // empty: the fundamental alone
    Envelope envelope;
    std::vector<Filter> filters;  // in series
    std::uint32_t seed = 0;       // varies the noise
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float loudness = 0;  // dB against the common loudness target
    // The clip's length in seconds: the end of its last layer.
    float seconds() const;
};

// Reads a recipe from JSON text. On a bad recipe returns false with the field's path (such as
// "layers[1].filters[0].cutoff") and what is wrong with it.
bool parseSoundRecipe(const std::string& text, SoundRecipe& out, std::string& field,
                      std::string& why);

// Reads a recipe file; a failure's message is one line naming the file and the field.
Result<SoundRecipe> loadSoundRecipe(const std::string& path);

}  // namespace wattle
