#include "game/turkeys/Spit.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/state/GlobalVars.h"
#include "game/state/HurtFrom.h"
#include "game/turkeys/TurkeyKit.h"

namespace wattle {

namespace {
const MessageId kFlashScreenRed("FlashScreenRed");
constexpr float kLifetime = 4;    // seconds
constexpr float kSpitDamage = 5;  // health
}  // namespace

void Spit::onStart() {
    Screenfader = world().findWithTag("Fader");
    world().destroy(object(), kLifetime);
}

void Spit::onFirstContact(const Collision& collision) {
    // Only the first contact counts, even if another arrives before the removal takes effect.
    if (splashed_ || collision.contacts.empty())
        return;
    splashed_ = true;
    World& w = world();
    std::size_t nearest = 0;
    float best = distance(collision.contacts[0].point, StartPos);
    for (std::size_t i = 1; i < collision.contacts.size(); ++i) {
        float d = distance(collision.contacts[i].point, StartPos);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const ContactPoint& c = collision.contacts[nearest];
    Collider* other = c.otherCollider ? c.otherCollider : collision.collider;
    std::string tag = other ? other->object().tag() : std::string();
    logLine(tag);
    if (SceneObject* splash = explosionPrefab.get())
        w.copy(*splash, c.point, turkey::upOnto(c.normal));
    if (tag == "Player" || tag == "Weapon") {
        GlobalVars::PlayerHealth -= kSpitDamage;
        HurtFrom::record(StartPos);  // where it was spat from, not where it struck
        if (SceneObject* fader = Screenfader.get())
            w.sendMessage(*fader, kFlashScreenRed);
    }
    w.destroy(object());
}

void Spit::describe(TypeBuilder<Spit>& t) {
    t.field("speed", &Spit::speed)
        .field("StartPos", &Spit::StartPos)
        .field("explosionPrefab", &Spit::explosionPrefab);
}

WATTLE_COMPONENT(Spit);

}  // namespace wattle
