#include "engine/anim/AnimationClip.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentError.h"
#include "platform/files/Files.h"

namespace wattle {

namespace {

using Json = nlohmann::json;

// Index of the key segment [i, i + 1] holding t; `cursor` remembers the last one, since a playing
// clip asks for nearly the same time every frame.
std::size_t segment(const std::vector<float>& times, float t, std::size_t& cursor) {
    // The samplers rule out a single key and times at or beyond the ends, so a segment exists.
    // With times 0, 1, 2, 3 and t at 2.5, a cursor at 0 steps to 1 and then to 2.
    std::size_t n = times.size();
    // A time behind the cursor means the clip wrapped or restarted, so the search begins again at
    // the first key.
    if (cursor + 1 >= n || times[cursor] > t)
        cursor = 0;
    while (cursor + 2 < n && times[cursor + 1] <= t) ++cursor;
    return cursor;
}

float fraction(const std::vector<float>& times, std::size_t i, float t) {
    // Two keys at the same time leave no span to divide by; the later one then applies.
    float span = times[i + 1] - times[i];
    return span > 0 ? clamp01((t - times[i]) / span) : 1.0f;
}

// field is set before the checks it belongs to, so fail can name the spot. file is a reference, so
// the string must outlive the parser.
struct Parser {
    const std::string& file;
    std::string field;

    [[noreturn]] void fail(const std::string& why) const {
        throw ContentError(file, "", field, why);
    }
};

// Both rotation forms are stored as quaternions, so sampling needs no knowledge of how the file
// wrote them.
ClipTrack parseTrack(const Json& j, Parser& p, const std::string& where) {
    ClipTrack track;
    p.field = where;
    if (!j.is_object())
        p.fail("a track is an object with \"target\", \"property\" and \"keys\"");
    p.field = where + ".target";
    if (!j.contains("target") || !j["target"].is_string())
        p.fail("names the child to move, as text (\"\" for the object itself)");
    track.target = j["target"].get<std::string>();
    p.field = where + ".property";
    std::string prop = j.value("property", "");
    bool quaternion = prop == "quaternion";
    if (prop == "position")
        track.property = ClipProperty::Position;
    else if (prop == "rotation" || quaternion)
        track.property = ClipProperty::Rotation;
    else if (prop == "scale")
        track.property = ClipProperty::Scale;
    else
        p.fail("is one of \"position\", \"rotation\", \"quaternion\", \"scale\"");
    p.field = where + ".keys";
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        p.fail("needs at least one key");
    // The time comes first in a key: [0.5, 1, 2, 3] is x, y, z at 0.5 s, and a quaternion key has
    // five numbers.
    std::size_t values = quaternion ? 4 : 3;
    const Json& keys = j["keys"];
    for (std::size_t k = 0; k < keys.size(); ++k) {
        p.field = where + ".keys[" + std::to_string(k) + "]";
        const Json& key = keys[k];
        if (!key.is_array() || key.size() != values + 1)
            p.fail("a key is [time, " + std::string(quaternion ? "x, y, z, w" : "x, y, z") + "]");
        for (const Json& v : key)
            if (!v.is_number())
                p.fail("a key holds numbers only");
        float t = key[0].get<float>();
        if (t < 0)
            p.fail("a key's time is 0 or more seconds");
        // segment depends on this order. Equal times pass, and make the value jump between the two
        // keys.
        if (!track.times.empty() && t < track.times.back())
            p.fail("keys come in time order");
        // Each key adds one time and one value, to either vectors or rotations, so one index
        // serves both lists.
        track.times.push_back(t);
        Vec3 v{key[1].get<float>(), key[2].get<float>(), key[3].get<float>()};
        if (track.property != ClipProperty::Rotation)
            track.vectors.push_back(v);
        else if (quaternion)
            track.rotations.push_back(Quat(v.x, v.y, v.z, key[4].get<float>()).normalized());
        else
            track.rotations.push_back(Quat::fromEuler(v));
    }
    return track;
}

// Holds either a clip or the reason it failed to load; reported is set once that reason has been
// handed out.
struct Cached {
    std::shared_ptr<const AnimationClip> clip;
    std::string error;
    bool reported = false;
};
std::map<std::string, Cached>& cache() {
    static std::map<std::string, Cached> c;
    return c;
}

}  // namespace

// Before the first key and after the last the end value is held. vectors is filled for position
// and scale tracks only, so a rotation track must not be sampled here.
Vec3 ClipTrack::sampleVector(float t, std::size_t& cursor) const {
    if (times.size() == 1 || t <= times.front())
        return vectors.front();
    if (t >= times.back())
        return vectors.back();
    std::size_t i = segment(times, t, cursor);
    return lerp(vectors[i], vectors[i + 1], fraction(times, i, t));
}

Quat ClipTrack::sampleRotation(float t, std::size_t& cursor) const {
    if (times.size() == 1 || t <= times.front())
        return rotations.front();
    if (t >= times.back())
        return rotations.back();
    std::size_t i = segment(times, t, cursor);
    return slerp(rotations[i], rotations[i + 1], fraction(times, i, t));
}

AnimationClip AnimationClip::parse(const std::string& name, const std::string& file,
                                   const std::string& text) {
    Parser p{file, ""};
    // With exceptions turned off, bad text comes back as a discarded value, which can then be
    // reported with the file's name.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded())
        p.fail("not valid JSON");
    if (!doc.is_object())
        p.fail("a clip file holds one object with \"tracks\"");
    AnimationClip clip;
    clip.name = name;
    p.field = "wrap";
    std::string wrap = doc.value("wrap", "loop");
    if (wrap == "loop")
        clip.wrap = ClipWrap::Loop;
    else if (wrap == "once")
        clip.wrap = ClipWrap::Once;
    else
        p.fail("is \"loop\" or \"once\"");
    p.field = "tracks";
    if (!doc.contains("tracks") || !doc["tracks"].is_array())
        p.fail("needs a list of tracks");
    float last = 0;
    for (std::size_t i = 0; i < doc["tracks"].size(); ++i) {
        clip.tracks.push_back(parseTrack(doc["tracks"][i], p, "tracks[" + std::to_string(i) + "]"));
        last = std::max(last, clip.tracks.back().times.back());
    }
    // The default is the latest key of all tracks: ends at 1 and 1.5 give 1.5. A length in the
    // file may be longer, which holds the last keys until the clip ends or wraps, or shorter,
    // which cuts them off.
    clip.length = last;
    if (doc.contains("length")) {
        p.field = "length";
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0)
            p.fail("is 0 or more seconds");
        clip.length = doc["length"].get<float>();
    }
    return clip;
}

std::shared_ptr<const AnimationClip> ClipLibrary::load(const std::filesystem::path& assetsRoot,
                                                       const std::string& name) {
    std::filesystem::path path = assetsRoot / "clips" / (name + ".json");
    // Built ahead of the name check because the error names the file; nothing is opened until the
    // name has passed.
    std::string file = path.string();
    // A name is a file name, never a path out of the clips folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == "..")
        throw ContentError(file, "", "", "\"" + name + "\" is not a clip name");
    FileRead read = readRegularFile(file, kMaxContentFileBytes);
    if (read.status == FileRead::Status::Missing || read.status == FileRead::Status::Unreadable)
        throw ContentError(file, "", "", "no clip \"" + name + "\" (file missing or unreadable)");
    if (!read.ok())
        throw ContentError(file, "", "", read.why);
    return std::make_shared<const AnimationClip>(AnimationClip::parse(name, file, read.text));
}

Result<std::shared_ptr<const AnimationClip>> ClipLibrary::get(
    const std::filesystem::path& assetsRoot, const std::string& name, bool& firstFailure) {
    std::string key = (assetsRoot / "clips" / name).string();
    auto it = cache().find(key);
    if (it == cache().end()) {
        Cached c;
        try {
            c.clip = load(assetsRoot, name);
        } catch (const std::exception& e) {
            c.error = e.what();
        }
        it = cache().emplace(key, std::move(c)).first;
    }
    Cached& c = it->second;
    firstFailure = false;
    if (!c.clip) {
        firstFailure = !c.reported;
        c.reported = true;
        return fail(c.error);
    }
    return c.clip;
}

// Players keep the clips they hold through their shared pointers; the next get reads the file
// again and may report a failure anew.
void ClipLibrary::clear() {
    cache().clear();
}

}  // namespace wattle
