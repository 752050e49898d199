/*
 * Renders a recipe into 16-bit mono samples. Each layer runs sample by sample through its source,
 * its filters in series and its envelope, and is added into one float mix. The mix then loses its
 * DC offset, is brought to a loudness target under a soft limiter, faded at both ends and
 * converted. The result depends only on recipe and seed, and the working state is local to the
 * call, so the sound bank's workers can render clips side by side.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wattle {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A small, fast generator: the same recipe always renders the same noise.
class Noise {
public:
    // The multiplication spreads neighbouring seeds far apart. Zero must be avoided: shifts and
    // exclusive-ors would keep it at zero for good.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        if (state_ == 0)
            state_ = 1;
    }
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1 to 1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Paul Kellet's pink filter over white noise: -3 dB per octave within 0.05 dB.
    float pink() {
        float w = white();
        b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
        b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
        b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
        b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
        b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
        b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
        float p = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
        // Set after the sum, so this term reaches the output one sample late, as the filter needs.
        b_[6] = w * 0.115926f;
        return p * 0.11f;
    }

private:
    std::uint32_t state_;
    float b_[7] = {};
};

// Band-limited step correction, so square and saw waves do not alias into a hiss.
float polyBlep(float t, float dt) {
    // t is the phase in 0..1 and dt its step per sample. Only the samples within one step of the
    // wrap change: the correction rises from 0 to 1 just before it and from -1 to 0 just after.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float oscillator(SoundSource s, float phase, float dt) {
    switch (s) {
        case SoundSource::Sine:
            return std::sin(kTwoPi * phase);
        case SoundSource::Square: {
            float v = phase < 0.5f ? 1.0f : -1.0f;
            // The wave jumps up at phase 0 and down at 0.5, so the second correction is shifted by
            // half a cycle and subtracted. At phase 0 the sum is 1 - 1 = 0, the middle of the
            // jump.
            return v + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
        }
        case SoundSource::Saw:
            return 2 * phase - 1 - polyBlep(phase, dt);
        case SoundSource::Triangle:
            // A triangle has corners but no jumps, so it goes without the correction.
            return 4 * std::fabs(phase - 0.5f) - 1;
        default:
            return 0;
    }
}

// A state-variable filter in its trapezoidal form: stable under fast cutoff sweeps.
class Svf {
public:
    void tune(float cutoff, float q) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // short of it.
        cutoff = std::clamp(cutoff, 10.0f, 0.45f * kSampleRate);
        g_ = std::tan(std::numbers::pi_v<float> * cutoff / kSampleRate);
        k_ = 1 / std::max(q, 0.05f);
        a1_ = 1 / (1 + g_ * (g_ + k_));
    }
    // Returns low, band (unity peak) and high outputs through the references.
    void step(float x, float& low, float& band, float& high) {
        float a2 = g_ * a1_, a3 = g_ * a2;
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2 * v3;
        float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The two integrator states change only after v1 and v2 are both worked out from the old
        // ones. tune() leaves them alone, so a sweep goes on without a click.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        low = v2;
        band = v1 * k_;
        high = x - k_ * v1 - v2;
    }

private:
    float g_ = 0, k_ = 1, a1_ = 1, ic1_ = 0, ic2_ = 0;
};

class FilterRun {
public:
    // Keeps a reference to the filter, so the recipe must outlive the run. Formants get one band
    // each; other types use a single one.
    explicit FilterRun(const Filter& f) : f_(f) {
        if (f.type == FilterType::Formant) {
            bands_.resize(f.formants.size());
            for (std::size_t i = 0; i < bands_.size(); ++i)
                bands_[i].tune(f.formants[i].frequency, f.formants[i].q);
        } else {
            bands_.resize(1);
            bands_[0].tune(f.cutoff, f.resonance);
        }
    }
    // x: the input; progress: 0..1 through the layer, for the cutoff sweep.
    float step(float x, float progress) {
        if (f_.type == FilterType::Formant) {
            // Formant bands run side by side on the same input and are summed, unlike a layer's
            // filters, which feed one another.
            float sum = 0, low, band, high;
            for (std::size_t i = 0; i < bands_.size(); ++i) {
                bands_[i].step(x, low, band, high);
                sum += band * f_.formants[i].gain;
            }
            return sum;
        }
        // The sweep is even in pitch, not in Hz: from 3000 to 600 it passes about 1342 halfway.
        // The filter is retuned for each sample.
        if (f_.sweepTo > 0)
            bands_[0].tune(f_.cutoff * std::pow(f_.sweepTo / f_.cutoff, progress), f_.resonance);
        float low, band, high;
        bands_[0].step(x, low, band, high);
        return f_.type == FilterType::LowPass ? low : f_.type == FilterType::HighPass ? high : band;
    }

private:
    const Filter& f_;
    std::vector<Svf> bands_;
};

// Exponential fall from 1 to 0 over x in 0..1 that lands exactly on 0.
float fall(float x) {
    // The bare exponential would end at about 0.0067; subtracting that and rescaling makes the end
    // exactly 0. Halfway the value is already down to about 0.076.
    constexpr float k = 5;
    static const float end = std::exp(-k);
    return (std::exp(-k * std::clamp(x, 0.0f, 1.0f)) - end) / (1 - end);
}

float envelopeAt(const Envelope& e, float t, float length) {
    auto beforeRelease = [&](float t) {
        // With no attack this test fails at t = 0, which also avoids dividing by zero.
        if (t < e.attack)
            return t / e.attack;
        float d = t - e.attack;
        if (e.decay <= 0 || d >= e.decay)
            return e.sustain;
        return e.sustain + (1 - e.sustain) * fall(d / e.decay);
    };
    float releaseStart = length - e.release;
    if (t < releaseStart)
        return beforeRelease(t);
    // The release starts from the level reached by then, so cutting a decay short makes no jump.
    // The lower bound of 0 covers a release start that rounding puts just below zero.
    float level = beforeRelease(std::max(releaseStart, 0.0f));
    return e.release <= 0 ? 0 : level * fall((t - releaseStart) / e.release);
}

void renderLayer(const SoundLayer& l, std::uint32_t seed, std::vector<float>& out) {
    std::size_t start = static_cast<std::size_t>(std::lround(l.delay * kSampleRate));
    std::size_t n = static_cast<std::size_t>(std::lround(l.seconds * kSampleRate));
    Noise noise(seed);
    std::vector<Partial> partials = l.partials;
    if (partials.empty())
        partials.push_back({1, 1});
    std::vector<float> phases(partials.size(), 0.0f);
    std::vector<FilterRun> filters;
    for (const Filter& f : l.filters) filters.emplace_back(f);
    bool isNoise = l.source == SoundSource::White || l.source == SoundSource::Pink;
    // Start and length are rounded apart from the clip's total, so a layer could run a sample past
    // the mix; the second test stops it.
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // Dividing by n - 1 puts the last sample at exactly 1, so sweeps arrive at their target.
        float progress = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
        float x = 0;
        if (isNoise) {
            x = l.source == SoundSource::White ? noise.white() : noise.pink();
        } else {
            float f = l.frequency;
            if (l.sweepTo > 0)
                f *= std::pow(l.sweepTo / l.frequency, progress);
            // Twelve semitones make an octave: a depth of 12 swings the pitch between half and
            // double.
            if (l.vibratoDepth > 0)
                f *= std::exp2(l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t) / 12);
            for (std::size_t p = 0; p < partials.size(); ++p) {
                // Holds the step below half a cycle per sample, the highest pitch samples can
                // carry.
                float dt = std::min(f * partials[p].ratio / kSampleRate, 0.49f);
                x += partials[p].gain * oscillator(l.source, phases[p], dt);
                // Adding up steps, rather than computing the phase from t, keeps the wave
                // continuous while the pitch moves.
                phases[p] += dt;
                phases[p] -= std::floor(phases[p]);
            }
        }
        // Filtering comes before the envelope, so a ringing filter fades out with the layer.
        for (FilterRun& fr : filters) x = fr.step(x, progress);
        float amp = envelopeAt(l.envelope, t, l.seconds);
        // Starts at full level and dips to 1 - depth: a depth of 0.6 swings between 1 and 0.4.
        if (l.tremoloDepth > 0)
            amp *= 1 - l.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * l.tremoloRate * t));
        out[start + i] += l.gain * amp * x;
    }
}

float peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Soft knee above `knee`: leaves quiet samples alone and bends peaks under the ceiling.
float limit(float x) {
    constexpr float knee = 0.6f, room = kPeakCeiling - knee;
    float a = std::fabs(x);
    if (a <= knee)
        return x;
    // Dividing by `room` makes the curve leave the knee at slope 1, without a kink.
    float y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
}

template <class T>
float gatedLoudness(const std::vector<T>& s, float scale) {
    // Averages the power of short blocks, leaving out those under a hundredth of the loudest, so
    // silence and tails do not pull the figure down. Powers 0.1, 0.05 and 0.0005 give a gate of
    // 0.001, a mean of 0.075 and about -11.2 dB.
    constexpr std::size_t block = kSampleRate / 50;  // 20 ms
    std::vector<double> powers;
    for (std::size_t b = 0; b < s.size(); b += block) {
        std::size_t e = std::min(s.size(), b + block);
        double sum = 0;
        for (std::size_t i = b; i < e; ++i) sum += double(s[i]) * s[i];
        powers.push_back(sum / double(e - b) * scale * scale);
    }
    double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    // Keeps the logarithm away from zero; past this point the loudest block passes its own gate,
    // so count is at least 1.
    if (loudest <= 1e-12)
        return -120;
    double gate = loudest * 0.01;  // -20 dB
    double sum = 0;
    int count = 0;
    for (double p : powers)
        if (p >= gate) {
            sum += p;
            ++count;
        }
    return static_cast<float>(10 * std::log10(sum / count));
}

}  // namespace

float loudnessDb(const std::vector<float>& samples) {
    return gatedLoudness(samples, 1.0f);
}

float loudnessDb(const std::vector<std::int16_t>& samples) {
    return gatedLoudness(samples, 1.0f / 32768);
}

std::vector<std::int16_t> synthesise(const SoundRecipe& recipe, std::uint32_t seed) {
    std::size_t n = static_cast<std::size_t>(std::lround(recipe.seconds() * kSampleRate));
    std::vector<float> mix(n, 0.0f);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        renderLayer(recipe.layers[i], seed * 7919u + recipe.layers[i].seed * 104729u + i, mix);

    // DC: a gentle high-pass (about 7 Hz) keeps the sub-bass, then the mean goes.
    float x1 = 0, y1 = 0;
    for (float& v : mix) {
        float y = v - x1 + 0.999f * y1;
        x1 = v;
        v = y1 = y;
    }
    double mean = 0;
    for (float v : mix) mean += v;
    if (n > 0)
        mean /= double(n);
    for (float& v : mix) v -= static_cast<float>(mean);

    // Normalise, limit, and measure again: limiting lowers the loudness a little, so a few
    // rounds settle it on the target.
    float target = kLoudnessTarget + recipe.loudness;
    // Each round limits the untouched mix with the gain gathered so far, so limiting does not pile
    // up. A clip 6 dB under the target roughly doubles its gain in the first round. A silent mix
    // skips the loop.
    std::vector<float> out = mix;
    float gain = 1;
    for (int round = 0; round < 4 && peakOf(mix) > 0; ++round) {
        float l = loudnessDb(out);
        gain *= std::pow(10.0f, (target - l) / 20);
        for (std::size_t i = 0; i < n; ++i) out[i] = limit(mix[i] * gain);
    }

    // Fades at both ends, so the clip starts and stops at silence whatever its layers do.
    std::size_t fadeIn = std::min<std::size_t>(n / 4, kSampleRate * 3 / 2000);
    // At most a quarter of the clip each, so the two fades cannot overlap in a very short one.
    std::size_t fadeOut = std::min<std::size_t>(n / 4, kSampleRate / 100);
    for (std::size_t i = 0; i < fadeIn; ++i)
        out[i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        out[n - 1 - i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / fadeOut);

    float peak = peakOf(out);
    float scale = peak > kPeakCeiling ? kPeakCeiling / peak : 1.0f;
    std::vector<std::int16_t> pcm(n);
    for (std::size_t i = 0; i < n; ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(out[i] * scale * 32767));
    return pcm;
}

}  // namespace wattle
