/*
 * Turns a projectile's contacts into one outcome each: a message to an enemy, a pass-through, or
 * an effect on the surface. onStart arms a timed removal; after that the physics callback does the
 * work, measuring contact points from StartPos, which is filled in from outside. rotationFromUp
 * turns the spawned effects to the surface that was hit. remove sets spent_, and from then on
 * further contacts are ignored.
 */
#include "game/weapons/Bullet.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace wattle {

namespace {
constexpr float kLifetime = 4.0f;  // seconds of scaled time
}

// Takes the angle from the dot product and the axis from the cross product. A normal of (1, 0, 0)
// gives d = 0, so 90 degrees about (0, 0, -1).
Quat rotationFromUp(Vec3 normal) {
    Vec3 n = normal.normalized();
    // A unit vector has squared length 1, so a value below 0.5 means there was no direction to
    // normalize.
    if (n.lengthSquared() < 0.5f)
        return Quat::identity();
    float d = dot(Vec3::up(), n);
    // Near the opposite direction the cross product shrinks to nothing and gives no usable axis.
    if (d < -0.9999f)
        return Quat::angleAxis(180, Vec3::right());  // straight down: any half turn will do
    Vec3 axis = cross(Vec3::up(), n);
    if (axis.lengthSquared() < 1e-12f)
        return Quat::identity();
    // Rounding can carry the dot product just past 1, where acos has no result, hence the clamp.
    return Quat::angleAxis(std::acos(clampValue(d, -1.0f, 1.0f)) * kRadToDeg, axis.normalized());
}

void Bullet::onStart() {
    world().destroy(object(), kLifetime);
}

void Bullet::remove() {
    spent_ = true;
    object().setShown(false);
    world().destroy(object());
}

// An enemy wins over closer contacts: with a wall 3 units from StartPos and an enemy at 5, the
// enemy gets the message. Among several enemies the first in list order is taken, not the nearest.
void Bullet::onFirstContact(const Collision& collision) {
    if (spent_ || collision.contacts.empty())
        return;
    const ContactPoint* nearest = &collision.contacts[0];
    float best = distance(StartPos, nearest->point);
    for (const ContactPoint& c : collision.contacts) {
        float d = distance(StartPos, c.point);
        if (d < best) {
            best = d;
            nearest = &c;
        }
        if (c.otherCollider && c.otherCollider->object().hasTag("Enemy")) {
            // The record outlives this call: the receiver may keep the point and normal.
            ContactPoint hit = c;
            world().sendMessage(c.otherCollider->object(), "Damage", MessageArg(hit));
            remove();
            return;
        }
    }

    const SceneObject* other = nearest->otherCollider ? &nearest->otherCollider->object() : nullptr;
    // Returns with spent_ still false, so the bullet can act on a later contact.
    if (other && (other->hasTag("Player") || other->hasTag("Weapon")))
        return;
    Vec3 at = nearest->point;
    Quat turn = rotationFromUp(nearest->normal);
    // A contact without a collider fails this test and the one above, so it counts as an ordinary
    // surface and ends the bullet.
    if (other && other->hasTag("Ground")) {
        if (SceneObject* fx = GroundHitPrefab.get())
            world().copy(*fx, at, turn);
        return;
    }
    if (SceneObject* fx = explosionPrefab.get())
        world().copy(*fx, at, turn);
    remove();
}

void Bullet::describe(TypeBuilder<Bullet>& t) {
    t.field("speed", &Bullet::speed)
        .field("StartPos", &Bullet::StartPos)
        .field("explosionPrefab", &Bullet::explosionPrefab)
        .field("HitPrefab", &Bullet::HitPrefab)
        .field("GroundHitPrefab", &Bullet::GroundHitPrefab);
}
WATTLE_COMPONENT(Bullet);

}  // namespace wattle
