#pragma once
// The markers a level layout holds, one row per kind: its tag, the level controller's field
// holding the template that takes its place, whether it counts as a turkey, what that template
// carries, and its column in the difficulty curve. The level start, the tags, the content
// checker and the curve all read this table; a new kind of turkey or kit is one row here (with,
// for a turkey, its definition in the turkey kinds) and its template.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace wattle {

struct MarkerKind {
    const char* tag;            // on the marker objects in a layout
    const char* templateField;  // GameController's field: the template copied in its place
    float pitch;                // degrees about x the copy is turned by (kits lie on their side)
    bool turkey;                // counts toward the level's turkeys
    // What the template must carry: its behaviour on the root (a turkey kind's component, a
    // pickup), beside it on the root, the root's tag, the clips of its animation player and a
    // direct child by name (empty where nothing is asked).
    const char* component;
    std::span<const char* const> alongside;
    const char* templateTag;
    std::span<const char* const> clips;
    const char* child;
    const char* curveColumn;  // its count in the difficulty curve (curve.json)
};

namespace marker {
inline constexpr const char* kTurkeyBody[] = {"NavMeshAgent", "CharacterController", "AudioPlayer",
                                              "Animation"};
// The standard turkey's body is tossed at its death.
inline constexpr const char* kTossedTurkeyBody[] = {"NavMeshAgent", "CharacterController",
                                                    "AudioPlayer", "Animation", "RigidBody"};
inline constexpr const char* kTurkeyClips[] = {"TurkeyIdle", "TurkeyRun", "TurkeyAttack",
                                               "TurkeyDie"};
}  // namespace marker

// In the order the level start replaces them: each copy draws its random yaw in this order.
inline constexpr MarkerKind kMarkerKinds[] = {
    {"MedKit", "MedKitPrefab", -90, false, "ITEM_HealthKit", {}, "MedKit", {}, "", "MedKit"},
    {"Ammo", "AmmoPrefab", 90, false, "ITEM_AmmoKit", {}, "Ammo", {}, "", "Ammo"},
    {"Turkey", "TurkeyPrefab", 0, true, "EnemyAI", marker::kTossedTurkeyBody, "Enemy",
     marker::kTurkeyClips, "", "Turkey"},
    {"SpitTurkey", "SpitTurkeyPrefab", 0, true, "SpittingTurkeyAI", marker::kTurkeyBody, "Enemy",
     marker::kTurkeyClips, "Spit", "SpitTurkey"},
    {"SmallTurkey", "SmallTurkeyPrefab", 0, true, "SmallTurkey", marker::kTurkeyBody, "Enemy",
     marker::kTurkeyClips, "", "SmallTurkey"},
};
inline constexpr std::size_t kMarkerKindCount = std::size(kMarkerKinds);

// The row of the kind tagged `tag`; a tag of no kind fails to compile where it is constant.
consteval std::size_t markerKindOf(std::string_view tag) {
    for (std::size_t i = 0; i < kMarkerKindCount; ++i)
        if (tag == kMarkerKinds[i].tag)
            return i;
    throw "no marker kind has this tag";
}

// The kind tagged `tag`, or null.
constexpr const MarkerKind* findMarkerKind(std::string_view tag) {
    for (const MarkerKind& k : kMarkerKinds)
        if (tag == k.tag)
            return &k;
    return nullptr;
}

}  // namespace wattle
