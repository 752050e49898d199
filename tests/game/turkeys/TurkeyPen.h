#pragma once
// A flat, walled-in yard with a player (a character controller tagged "Player") and the fader,
// into which the tests copy the real turkey templates.
#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/GameWorld.h"
#include "game/turkeys/TurkeyKinds.h"

namespace wattle::test {

class TurkeyPen : public GameWorldTest {
protected:
    TurkeyPen() {
        world->scenes().loadNow("GameTurkeyPen");
        frames(1);
        playerBody = world->findWithTag("Player");
    }
    SceneObject& spawn(const char* tmpl, Vec3 at = {0, 0, 0}) {
        return world->copy(world->scenes().templateByName(tmpl), at, Quat::identity());
    }
    // Places the player `d` away from the turkey along x, at the turkey's height.
    void playerAt(const SceneObject& turkey, float d) {
        Vec3 p = turkey.position();
        playerBody->setPosition({p.x + d, p.y, p.z});
    }
    void hit(SceneObject& turkey) {
        ContactPoint c;
        c.point = turkey.position() + Vec3(0, 0.5f, 0);
        c.normal = Vec3::right();
        world->sendMessage(turkey, "Damage", MessageArg(c));
    }
    void grenade(SceneObject& turkey, int amount) {
        world->sendMessage(turkey, "Grenade", MessageArg(amount));
    }
    // Frames until every idle start is surely over (at most 2 s).
    void pastIdleStart() { frames(125); }
    std::string clip(SceneObject& turkey) { return turkey.get<Animation>()->playing; }
    int named(const std::string& name) const {
        int n = 0;
        for (SceneObject* o : world->objects()) n += o->shown() && o->name() == name;
        return n;
    }

    SceneObject* playerBody = nullptr;
};

}  // namespace wattle::test
