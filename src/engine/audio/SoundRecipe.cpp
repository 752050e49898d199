#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/files/Files.h"

namespace wattle {

using Json = nlohmann::json;

namespace {

// Thrown from any depth of the walk and caught in parseSoundRecipe, so it does not leave this
// file.
struct BadField {
    std::string field, why;
};

// Stream output keeps limits short in messages: 0.1 prints as "0.1", where std::to_string would
// give "0.100000".
std::string fmt(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Walks one JSON object, naming every field by its path for error lines.
class Reader {
public:
    // The root has an empty path, so its fields are named without a leading dot. Only a reference
    // to the JSON is kept: the parsed tree must outlive its readers.
    Reader(const Json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object())
            throw BadField{path_.empty() ? "(recipe)" : path_, "must be an object"};
    }

    // Every key must be one the recipe format knows, so a typo is never silently ignored.
    void only(std::initializer_list<const char*> keys) const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (!known)
                throw BadField{name(it.key()), "is not a recipe field"};
        }
    }

    bool has(const char* key) const { return j_.contains(key); }

    // A missing key gives the default without a range check. That lets a caller pass a default
    // outside the range to mean "not set", as the sweepTo fields do with 0.
    float number(const char* key, float def, float lo, float hi) const {
        if (!j_.contains(key))
            return def;
        const Json& v = j_.at(key);
        float f = v.is_number() ? v.get<float>() : 0;
        if (!v.is_number() || !(f >= lo && f <= hi))
            throw BadField{name(key), "must be a number from " + fmt(lo) + " to " + fmt(hi)};
        return f;
    }

    // Has no default: a missing key is an error, and the message lists the accepted names.
    template <class E>
    E choice(const char* key, std::initializer_list<std::pair<const char*, E>> options) const {
        std::string list;
        for (auto& [n, e] : options) list += (list.empty() ? "" : ", ") + std::string(n);
        if (!j_.contains(key))
            throw BadField{name(key), "is missing (one of " + list + ")"};
        const Json& v = j_.at(key);
        if (v.is_string())
            for (auto& [n, e] : options)
                if (v.get<std::string>() == n)
                    return e;
        throw BadField{name(key), "must be one of " + list};
    }

    // A list of objects, each read by `each`.
    template <class F>
    void list(const char* key, std::size_t minCount, std::size_t maxCount, F each) const {
        // An absent list is fine where no entry is required, and `each` is then not called.
        if (!j_.contains(key)) {
            if (minCount > 0)
                throw BadField{name(key), "is missing"};
            return;
        }
        const Json& v = j_.at(key);
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
            throw BadField{name(key), "must be a list of " + std::to_string(minCount) + " to " +
                                          std::to_string(maxCount) + " entries"};
        // The index goes into the path: a reader for the first filter of the second layer is named
        // "layers[1].filters[0]", and its cutoff "layers[1].filters[0].cutoff".
        for (std::size_t i = 0; i < v.size(); ++i)
            each(Reader(v[i], name(key) + "[" + std::to_string(i) + "]"));
    }

    // Call has() first: for a missing key at() throws the JSON library's own exception, which the
    // BadField handler does not catch.
    Reader object(const char* key) const { return Reader(j_.at(key), name(key)); }

    std::string name(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }

private:
    const Json& j_;
    std::string path_;
};

Envelope readEnvelope(const Reader& r) {
    r.only({"attack", "decay", "sustain", "release"});
    // The struct's own initial values serve as the defaults, so changing them in the header
    // changes what a recipe with left-out fields means.
    Envelope e;
    e.attack = r.number("attack", e.attack, 0, 5);
    e.decay = r.number("decay", e.decay, 0, 5);
    e.sustain = r.number("sustain", e.sustain, 0, 1);
    e.release = r.number("release", e.release, 0, 5);
    return e;
}

Filter readFilter(const Reader& r) {
    r.only({"type", "cutoff", "sweepTo", "resonance", "formants"});
    Filter f;
    f.type = r.choice<FilterType>("type", {{"lowpass", FilterType::LowPass},
                                           {"highpass", FilterType::HighPass},
                                           {"bandpass", FilterType::BandPass},
                                           {"formant", FilterType::Formant}});
    // The two filter kinds share no fields but the type. Mixing them is an error, since the
    // synthesiser would ignore the extra ones.
    if (f.type == FilterType::Formant) {
        if (r.has("cutoff") || r.has("sweepTo") || r.has("resonance"))
            throw BadField{r.name("type"), "formant takes formants, not cutoff or resonance"};
        r.list("formants", 1, 8, [&](const Reader& fr) {
            fr.only({"frequency", "q", "gain"});
            Formant m;
            m.frequency = fr.number("frequency", m.frequency, 50, 16000);
            m.q = fr.number("q", m.q, 0.5f, 50);
            m.gain = fr.number("gain", m.gain, 0, 4);
            f.formants.push_back(m);
        });
        return f;
    }
    if (r.has("formants"))
        throw BadField{r.name("formants"), "belongs to a formant filter"};
    f.cutoff = r.number("cutoff", f.cutoff, 20, 20000);
    // 0 stands for no sweep and comes only from leaving the field out; a written 0 is below the
    // minimum of 20 and is refused.
    f.sweepTo = r.number("sweepTo", 0, 20, 20000);
    f.resonance = r.number("resonance", f.resonance, 0.1f, 30);
    return f;
}

SoundLayer readLayer(const Reader& r) {
    r.only({"source", "seconds", "delay", "gain", "frequency", "sweepTo", "vibrato", "tremolo",
            "partials", "envelope", "filters", "seed"});
    SoundLayer l;
    l.source = r.choice<SoundSource>("source", {{"sine", SoundSource::Sine},
                                                {"square", SoundSource::Square},
                                                {"saw", SoundSource::Saw},
                                                {"triangle", SoundSource::Triangle},
                                                {"white", SoundSource::White},
                                                {"pink", SoundSource::Pink}});
    if (!r.has("seconds"))
        throw BadField{r.name("seconds"), "is missing"};
    l.seconds = r.number("seconds", l.seconds, 0.005f, 5);
    l.delay = r.number("delay", 0, 0, 5);
    l.gain = r.number("gain", 1, 0, 8);
    // Noise has no pitch, so the pitch fields are refused; tremolo, envelope and filters still
    // apply to it.
    bool noise = l.source == SoundSource::White || l.source == SoundSource::Pink;
    for (const char* k : {"frequency", "sweepTo", "vibrato", "partials"})
        if (noise && r.has(k))
            throw BadField{r.name(k), "belongs to an oscillator, not to noise"};
    l.frequency = r.number("frequency", l.frequency, 20, 20000);
    l.sweepTo = r.number("sweepTo", 0, 20, 20000);
    if (r.has("vibrato")) {
        Reader v = r.object("vibrato");
        v.only({"rate", "depth"});
        // An empty vibrato object gives 6 Hz and half a semitone. Without the object the depth
        // stays 0, which turns vibrato off.
        l.vibratoRate = v.number("rate", 6, 0, 100);
        l.vibratoDepth = v.number("depth", 0.5f, 0, 24);
    }
    if (r.has("tremolo")) {
        Reader v = r.object("tremolo");
        v.only({"rate", "depth"});
        l.tremoloRate = v.number("rate", 6, 0, 100);
        l.tremoloDepth = v.number("depth", 0.5f, 0, 1);
    }
    r.list("partials", 0, 16, [&](const Reader& p) {
        p.only({"ratio", "gain"});
        l.partials.push_back({p.number("ratio", 1, 0.1f, 32), p.number("gain", 1, 0, 4)});
    });
    if (r.has("envelope"))
        l.envelope = readEnvelope(r.object("envelope"));
    // The check covers the default envelope too: its 0.002 + 0.02 seconds do not fit a layer of
    // 0.01 seconds, which must then bring its own. The small slack absorbs rounding when attack
    // and release fill the layer exactly.
    const Envelope& e = l.envelope;
    // The release ends the layer; it may cut a long decay short, but the attack must finish.
    if (e.attack + e.release > l.seconds + 1e-6f)
        throw BadField{r.name("envelope"),
                       "attack and release do not fit in " + fmt(l.seconds) + " seconds"};
    r.list("filters", 0, 4, [&](const Reader& f) { l.filters.push_back(readFilter(f)); });
    // A float holds whole numbers exactly up to the limit of 1e6, so neighbouring seeds stay
    // distinct. A fraction is cut off: 2.7 becomes 2.
    l.seed = static_cast<std::uint32_t>(r.number("seed", 0, 0, 1e6f));
    return l;
}

}  // namespace

// The latest end counts, not the last list entry: 0.3 seconds at delay 0.1 outlasts a later entry
// of 0.2 seconds at delay 0, giving 0.4. Without layers it is 0.
float SoundRecipe::seconds() const {
    float end = 0;
    for (const SoundLayer& l : layers) end = std::max(end, l.delay + l.seconds);
    return end;
}

bool parseSoundRecipe(const std::string& text, SoundRecipe& out, std::string& field,
                      std::string& why) {
    // The last argument turns exceptions off: bad text comes back as a discarded value instead.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        field = "(recipe)";
        why = "is not valid JSON";
        return false;
    }
    try {
        Reader r(j, "");
        r.only({"about", "loudness", "layers"});
        if (r.has("about") && !j.at("about").is_string())
            throw BadField{"about", "must be text"};
        // Filled locally and moved out at the end, so a bad recipe leaves `out` as it was.
        SoundRecipe recipe;
        recipe.loudness = r.number("loudness", 0, -30, 6);
        r.list("layers", 1, 16, [&](const Reader& l) { recipe.layers.push_back(readLayer(l)); });
        out = std::move(recipe);
        return true;
    } catch (const BadField& e) {
        field = e.field;
        why = e.why;
        return false;
    }
}

Result<SoundRecipe> loadSoundRecipe(const std::string& path) {
    FileRead read = readRegularFile(path, kMaxContentFileBytes);
    if (!read.ok())
        return fail(path + ": " +
                    (read.status == FileRead::Status::Missing ? "cannot be read" : read.why));
    SoundRecipe out;
    std::string field, why;
    if (!parseSoundRecipe(read.text, out, field, why))
        return fail(path + ": " + field + " " + why);
    return out;
}

}  // namespace wattle
