/*
 * Turns the contact points Bullet holds after a step into changes since the last step. update()
 * sorts each manifold into trigger pairs, keyed by collider, or touches, keyed by entity, then
 * compares both with the sets kept from the previous call and replaces those sets. Starting needs
 * a separation under kTouchDistance, while continuing needs only a remaining point. forget()
 * removes a collider's trigger pairs between updates.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBody.h"

namespace wattle {

std::size_t ContactTracker::PairHash::operator()(
    const std::pair<const void*, const void*>& p) const {
    std::size_t h = std::hash<const void*>()(p.first);
    return h ^ (std::hash<const void*>()(p.second) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::size_t ContactTracker::IdHash::operator()(
    const std::pair<std::uint64_t, std::uint64_t>& p) const {
    return std::hash<std::uint64_t>()(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
}

std::pair<const void*, const void*> ContactTracker::key(const Collider* a, const Collider* b) {
    // Ordered by address, so (a, b) and (b, a) give the same key whichever way round Bullet
    // reports the pair.
    return a < b ? std::pair<const void*, const void*>{a, b}
                 : std::pair<const void*, const void*>{b, a};
}

void ContactTracker::update(btDispatcher& dispatcher, std::vector<TriggerChange>& triggers,
                            std::vector<TouchStart>& touches) {
    std::vector<std::pair<Collider*, Collider*>> pairs;
    std::unordered_set<std::pair<const void*, const void*>, PairHash> pairSet;

    struct Group {
        std::pair<std::uint64_t, std::uint64_t> key;
        SceneObject* entityA;
        TouchStart touch;
        float minDistance;
    };
    std::vector<Group> groups;
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, std::size_t, IdHash> groupIndex;

    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        // Bullet can keep a manifold while only the bounding boxes overlap, so one without points
        // counts as no contact.
        if (n == 0)
            continue;
        auto* A = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* B = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!A || !B)
            continue;

        if (A->isTrigger() || B->isTrigger()) {
            for (int p = 0; p < n; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                Collider* ca = A->colliderAt(pt.m_index0);
                Collider* cb = B->colliderAt(pt.m_index1);
                if (!ca || !cb)
                    continue;
                auto k = key(ca, cb);
                if (pairSet.count(k))
                    continue;
                // At a separation of 0.015 a new pair is not yet overlapping, but a pair from the
                // last step stays in.
                float limit = pairSet_.count(k) ? 1e30f : kTouchDistance;
                if (pt.getDistance() < limit) {
                    pairSet.insert(k);
                    pairs.emplace_back(ca, cb);
                }
            }
            continue;
        }

        // Touches need at least one dynamic side; two static or kinematic bodies make none.
        if (!A->isDynamic() && !B->isDynamic())
            continue;
        std::uint64_t ea = A->entity->creationIndex(), eb = B->entity->creationIndex();
        auto k = ea < eb ? std::make_pair(ea, eb) : std::make_pair(eb, ea);
        // Several manifolds can belong to one entity pair; the first creates the group and the
        // later ones add their points to it.
        auto [it, fresh] = groupIndex.emplace(k, groups.size());
        if (fresh) {
            groups.push_back({k, A->entity, {}, 1e30f});
            groups.back().touch.a = A;
            groups.back().touch.b = B;
        }
        Group& g = groups[it->second];
        // A later manifold may list the entities the other way round. Its sides are then exchanged
        // and the normal negated, so the group's points agree on which side is A.
        bool swapped = A->entity != g.entityA;
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            TouchPoint tp;
            Collider* ca = A->colliderAt(pt.m_index0);
            Collider* cb = B->colliderAt(pt.m_index1);
            if (!ca || !cb)
                continue;
            Vec3 onA = fromBt(pt.getPositionWorldOnA()), onB = fromBt(pt.getPositionWorldOnB());
            Vec3 normal = fromBt(pt.m_normalWorldOnB);
            tp.distance = pt.getDistance();
            if (swapped) {
                tp.a = cb, tp.b = ca, tp.onA = onB, tp.onB = onA, tp.normalOnB = -normal;
            } else {
                tp.a = ca, tp.b = cb, tp.onA = onA, tp.onB = onB, tp.normalOnB = normal;
            }
            g.minDistance = std::min(g.minDistance, tp.distance);
            g.touch.points.push_back(tp);
        }
    }

    // Trigger pairs: new ones entered, missing ones left.
    for (auto& [a, b] : pairs)
        if (!pairSet_.count(key(a, b)))
            triggers.push_back({true, a, b});
    for (auto& [a, b] : pairs_)
        if (!pairSet.count(key(a, b)))
            triggers.push_back({false, a, b});
    pairs_ = std::move(pairs);
    pairSet_ = std::move(pairSet);

    // Touches: a group touching now that did not touch before is a first contact.
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, IdHash> touching;
    for (Group& g : groups) {
        bool was = touching_.count(g.key) != 0;
        // A group at 0.015 starts nothing but continues an earlier touch. One that gathered no
        // points still has 1e30 and is dropped under either limit.
        if (g.minDistance >= (was ? 1e30f : kTouchDistance))
            continue;
        touching.insert(g.key);
        if (was)
            continue;
        auto& pts = g.touch.points;
        // A new touch reports only the points that are close enough: of 0.004 and 0.015, the first
        // is kept. At least one remains, since the smallest distance passed the test above.
        pts.erase(std::remove_if(pts.begin(), pts.end(),
                                 [](const TouchPoint& p) { return p.distance >= kTouchDistance; }),
                  pts.end());
        touches.push_back(std::move(g.touch));
    }
    touching_ = std::move(touching);
}

// Reports no TriggerChange itself. With the pairs gone from both containers, the next update()
// cannot report them as left, so telling the returned colliders is up to the caller.
std::vector<Collider*> ContactTracker::forget(const Collider& c) {
    std::vector<Collider*> others;
    auto keep = std::remove_if(pairs_.begin(), pairs_.end(), [&](const auto& p) {
        if (p.first != &c && p.second != &c)
            return false;
        others.push_back(p.first == &c ? p.second : p.first);
        pairSet_.erase(key(p.first, p.second));
        return true;
    });
    pairs_.erase(keep, pairs_.end());
    return others;
}

}  // namespace wattle
