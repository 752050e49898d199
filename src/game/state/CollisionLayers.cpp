#include "game/state/CollisionLayers.h"

#include "engine/app/StartHooks.h"
#include "engine/physics/PhysicsWorld.h"

namespace wattle {

void registerGameCollisionLayers(World& world) {
    CollisionLayers& layers = PhysicsWorld::of(world).layers();
    for (const char* name : {"Player",      // the player's capsule
                             "Weapon",      // the weapon models in hand
                             "Enemy",       // turkey hit colliders
                             "Detection",   // turkey detection triggers
                             "Projectile",  // bullets, knives, grenades (spit must reach the player)
                             "Pickup",      // kit triggers
                             "Effect"})     // gore and loose effect bodies
        layers.add(name);
    // A shot never deflects off the player's own capsule or weapon.
    layers.ignore("Projectile", "Player");
    layers.ignore("Projectile", "Weapon");
    // Shots fired together never knock each other off course.
    layers.ignore("Projectile", "Projectile");
    // Detection volumes look for the player alone.
    layers.ignoreAllBut("Detection", {"Player"});
    // Gore neither trips the player nor stops shots.
    layers.ignore("Effect", "Player");
    layers.ignore("Effect", "Projectile");
}

namespace {
const bool registered = registerStartHook("collision layers", registerGameCollisionLayers);
}  // namespace

}  // namespace wattle
