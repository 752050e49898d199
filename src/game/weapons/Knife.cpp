#include "game/weapons/Knife.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace wattle {

namespace {
constexpr float kLifetime = 25.0f;  // seconds of scaled time
}

void Knife::onStart() {
    world().destroy(object(), kLifetime);
}

void Knife::onFirstContact(const Collision& collision) {
    if (spent_ || collision.contacts.empty())
        return;
    // Only the first point of the touch counts.
    const ContactPoint& first = collision.contacts[0];
    SceneObject* other = first.otherCollider ? &first.otherCollider->object() : nullptr;
    if (other && other->hasTag("Player"))
        return;
    if (other && other->hasTag("Enemy")) {
        ContactPoint hit = first;
        world().sendMessage(*other, "Damage", MessageArg(hit));
    }
    // Hidden at once, so the physics steps left in this frame cannot strike again.
    spent_ = true;
    object().setShown(false);
    world().destroy(object());
}

void Knife::describe(TypeBuilder<Knife>&) {}
WATTLE_COMPONENT(Knife);

}  // namespace wattle
