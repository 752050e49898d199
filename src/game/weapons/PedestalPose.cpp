#include "game/weapons/PedestalPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitive.h"
#include "game/weapons/HeldOnlyInHand.h"

namespace wattle {

bool heldInView(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->get<Camera>())
            return true;
    return false;
}

namespace {
// The world box of every shown primitive below `root`, the root's own included; the hand that
// holds it in play does not count, shown or not yet hidden.
void shownBounds(const SceneObject& o, Vec3& lo, Vec3& hi) {
    if (!o.shownSelf() || o.get<HeldOnlyInHand>())
        return;
    if (const Primitive* p = o.get<Primitive>()) {
        float hy = p->shape == "capsule" ? 1.0f : 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vec3 c = o.transformPoint({(i & 1 ? 0.5f : -0.5f) * p->size.x,
                                       (i & 2 ? hy : -hy) * p->size.y,
                                       (i & 4 ? 0.5f : -0.5f) * p->size.z});
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
    }
    for (const SceneObject* c : o.children()) shownBounds(*c, lo, hi);
}
}  // namespace

void PedestalPose::onStart() {
    // Not at creation: weapon switching parents the copy to its slot only after copying it.
    SceneObject& root = object();
    const SceneObject* stand = root.parent();
    if (!stand || heldInView(root))
        return;
    root.setLocalRotation(root.localRotation() * Quat::fromEuler(offHandTurn));
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    shownBounds(root, lo, hi);
    if (lo.x > hi.x)
        return;
    float across = std::hypot(hi.x - lo.x, hi.z - lo.z);
    if (fitLength > 0 && across > fitLength) {
        root.setLocalScale(root.localScale() * (fitLength / across));
        lo = {1e9f, 1e9f, 1e9f}, hi = {-1e9f, -1e9f, -1e9f};
        shownBounds(root, lo, hi);
    }
    Vec3 at = stand->position();
    root.translate({at.x - (lo.x + hi.x) * 0.5f, at.y - lo.y, at.z - (lo.z + hi.z) * 0.5f});
}

void PedestalPose::describe(TypeBuilder<PedestalPose>& t) {
    t.field("offHandTurn", &PedestalPose::offHandTurn).field("fitLength", &PedestalPose::fitLength);
}

WATTLE_COMPONENT(PedestalPose);

}  // namespace wattle
