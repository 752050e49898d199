#pragma once
// Reads Bullet's contact manifolds after a step and tells what changed since the step before:
// which trigger pairs began or stopped overlapping, and which entities began touching (physics
// internals only). Trigger pairs are kept per collider pair; touches per pair of entities, so a
// compound body touching a wall with two children makes one touch carrying both children's points.
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class btDispatcher;

namespace wattle {

class Collider;
class PhysicsBody;

struct TriggerChange {
    bool enter = true;
    Collider* a = nullptr;
    Collider* b = nullptr;
};

struct TouchPoint {
    Vec3 onA, onB;   // the point on each side's surface
    Vec3 normalOnB;  // from B towards A
    float distance = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
};

struct TouchStart {
    PhysicsBody* a = nullptr;  // the Bullet objects of the first point
    PhysicsBody* b = nullptr;
    std::vector<TouchPoint> points;
};

class ContactTracker {
public:
    // A pair starts overlapping or touching below this separation and stays so while Bullet keeps
    // any contact point for it (up to its breaking threshold, 0.02 units), so resting contacts
    // do not flicker in and out.
    static constexpr float kTouchDistance = 0.01f;

    // Compares this step's manifolds with the last step's; appends what began and ended.
    void update(btDispatcher& dispatcher, std::vector<TriggerChange>& triggers,
                std::vector<TouchStart>& touches);
    // Forgets every trigger pair the collider is in, returning the other side of each.
    std::vector<Collider*> forget(const Collider& c);
    std::size_t triggerPairCount() const { return pairs_.size(); }

private:
    struct PairHash {
        std::size_t operator()(const std::pair<const void*, const void*>& p) const;
    };
    struct IdHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const;
    };
    static std::pair<const void*, const void*> key(const Collider* a, const Collider* b);

    std::vector<std::pair<Collider*, Collider*>> pairs_;  // in the order they began
    std::unordered_set<std::pair<const void*, const void*>, PairHash> pairSet_;
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, IdHash> touching_;
};

}  // namespace wattle
