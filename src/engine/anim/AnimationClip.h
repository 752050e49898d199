#pragma once
// Keyframed clips: transform tracks on named child objects, authored as JSON under
// assets/clips/NAME.json and loaded once per file.
//
//   { "wrap": "loop" | "once",            (default "loop")
//     "length": 1.2,                       (seconds; default: the last key's time)
//     "tracks": [ { "target": "Body/Head",  (a child path below the animated object; "" = itself)
//                   "property": "position" | "rotation" | "quaternion" | "scale",
//                   "keys": [[time, x, y, z], ...] } ] }   (quaternion keys: [time, x, y, z, w])
//
// Rotation keys are Euler degrees (applied z, then x, then y) or quaternions; both are turned
// into quaternions at load and sampled by slerp. Positions and scales interpolate linearly. Keys
// must come in time order.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace wattle {

enum class ClipProperty { Position, Rotation, Scale };
enum class ClipWrap { Loop, Once };

struct ClipTrack {
    std::string target;  // child path below the animated object
    ClipProperty property = ClipProperty::Position;
    std::vector<float> times;   // seconds, non-decreasing
    std::vector<Vec3> vectors;  // position and scale keys
    std::vector<Quat> rotations;

    Vec3 sampleVector(float t, std::size_t& cursor) const;
    Quat sampleRotation(float t, std::size_t& cursor) const;
};

struct AnimationClip {
    std::string name;
    ClipWrap wrap = ClipWrap::Loop;
    float length = 0;  // seconds
    std::vector<ClipTrack> tracks;

    // Parses a clip file's text. Throws ContentError naming the file and the field.
    static AnimationClip parse(const std::string& name, const std::string& file,
                               const std::string& text);
};

// Clips by name under an assets folder, each file read once and kept for the run (failures too,
// so a bad file is reported once, not by each of 500 turkeys).
class ClipLibrary {
public:
    // The clip; fails with the content error's text when the file is missing or bad.
    // `firstFailure` is true the first time that failure is returned.
    static Result<std::shared_ptr<const AnimationClip>> get(const std::filesystem::path& assetsRoot,
                                                            const std::string& name,
                                                            bool& firstFailure);
    // The clip or a thrown ContentError (the content checker, tests).
    static std::shared_ptr<const AnimationClip> load(const std::filesystem::path& assetsRoot,
                                                     const std::string& name);
    static void clear();  // forget every cached clip (tests that rewrite files)
};

}  // namespace wattle
