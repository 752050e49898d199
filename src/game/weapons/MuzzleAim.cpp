#include "game/weapons/MuzzleAim.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace wattle {

namespace {
// The eye: the camera the muzzle's gun is held under.
SceneObject* eyeOf(SceneObject& o) {
    for (SceneObject* p = o.parent(); p; p = p->parent())
        if (p->name() == "Camera")
            return p;
    return nullptr;
}
}  // namespace

void MuzzleAim::onFrame() {
    SceneObject* eye = eyeOf(object());
    if (!eye)
        return;
    Vec3 from = eye->position(), dir = eye->forward();
    PhysicsWorld& physics = PhysicsWorld::of(world());
    CollisionLayers& layers = physics.layers();
    // What a shot can hit: not the player, the gun, other shots or the turkeys' senses.
    LayerMask mask = CollisionLayers::kAllLayers;
    for (const char* skip : {"Player", "Weapon", "Projectile", "Detection"})
        if (int i = layers.find(skip); i >= 0)
            mask &= ~CollisionLayers::bit(i);
    Vec3 target = from + dir * maxDistance;
    if (auto hit = physics.raycast(from, dir, maxDistance, mask))
        target = hit->distance < minDistance ? from + dir * maxDistance : hit->point;
    Vec3 aim = target - object().position();
    if (aim.lengthSquared() > 1e-6f)
        object().setRotation(Quat::lookRotation(aim.normalized(), eye->up()));
}

void MuzzleAim::describe(TypeBuilder<MuzzleAim>& t) {
    t.field("maxDistance", &MuzzleAim::maxDistance).field("minDistance", &MuzzleAim::minDistance);
}

WATTLE_COMPONENT(MuzzleAim);

}  // namespace wattle
