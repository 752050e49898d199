// Grenades: the blast's two rings and the player's hurt per collider, the push that is nothing
// from 25 units on, the fuse, and the throw from the player's rig in a real level.
#include "Probes.h"
#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/GrenadeThrow.h"

namespace wattle::test {
namespace {

class Blast : public GameWorldTest {
protected:
    Blast() {
        SceneObject& fader = world->createObject("Fader");
        fader.setTag("Fader");
        flashes = &fader.add<FlashProbe>();
    }
    // An object with a sphere collider for each entry of `colliders` (offsets from its place).
    SceneObject& thing(const std::string& name, const std::string& tag, Vec3 at,
                       std::vector<Vec3> colliders = {{}}) {
        SceneObject& o = world->createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        for (Vec3 c : colliders) {
            auto& s = o.add<SphereCollider>();
            s.center = c;
            s.radius = 0.2f;
        }
        return o;
    }
    RigidBody& loose(SceneObject& o, float mass = 10) {
        auto& rb = o.add<RigidBody>();
        rb.mass = mass;
        rb.useGravity = false;
        return rb;
    }
    Grenade& grenade(Vec3 at = {}) {
        SceneObject& g = world->copy(world->scenes().templateByName("Grenade"), at, {});
        g.get<RigidBody>()->isKinematic = true;  // held still where the case puts it
        return *g.get<Grenade>();
    }
    FlashProbe* flashes = nullptr;
};

TEST_F(Blast, TurkeysHearBothRingsThePlayerIsHurtPerColliderAndBodiesArePushed) {
    struct Case {
        const char* name;
        const char* tag;
        float distance;
        int colliders;
        bool body;
        std::vector<int> heard;
    } cases[] = {
        {"Turkey at 3", "Enemy", 3, 1, false, {50, 25}},
        {"Turkey at 7", "Enemy", 7, 1, false, {25}},
        {"Turkey at 12", "Enemy", 12, 1, true, {}},
        {"Two-collider turkey at 2", "Enemy", 2, 2, false, {50, 50, 25, 25}},
    };
    std::vector<HitProbe*> probes;
    float angle = 0;
    for (const Case& c : cases) {
        // Spread around the blast so no two cases touch.
        Vec3 at{c.distance * std::cos(angle), 0, c.distance * std::sin(angle)};
        angle += 1.5f;
        std::vector<Vec3> cols(c.colliders == 2 ? std::vector<Vec3>{{0, 0.3f, 0}, {0, -0.3f, 0}}
                                                : std::vector<Vec3>{{}});
        SceneObject& o = thing(c.name, c.tag, at, cols);
        if (c.body)
            loose(o);
        probes.push_back(&o.add<HitProbe>());
    }
    thing("Player", "Player", {0, 0, -4}, {{0, 0.3f, 0}, {0, -0.3f, 0}});
    thing("Player Far", "Player", {-6, 0, 0});
    Grenade& g = grenade();
    frames(1);
    g.Explode();
    for (std::size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i]->grenade, cases[i].heard) << cases[i].name;
    EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, 50) << "25 for each of the near player's colliders";
    EXPECT_EQ(flashes->red, 2);
    EXPECT_TRUE(world->find("Explosion"));
    frames(1);
    EXPECT_FALSE(world->find("Grenade")) << "gone once it went off";
    Vec3 v = world->find("Turkey at 12")->get<RigidBody>()->velocity();
    EXPECT_GT(v.length(), 0) << "out of the rings but pushed";
}

TEST_F(Blast, ThePushFallsOffToNothingAtTwentyFiveUnits) {
    const float distances[] = {10, 24, 25, 30, 45};
    std::vector<RigidBody*> bodies;
    float side = 0;
    for (float d : distances) {
        SceneObject& o = thing("Gore", "Untagged", {std::sqrt(d * d - side * side), 0, side});
        bodies.push_back(&loose(o, 100));
        side += 1;
    }
    Grenade& g = grenade();
    frames(1);
    g.Explode();
    frames(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        float d = distances[i];
        float expected = d < 25 ? 35000 * (1 - d / 25) * Clock::kFixedStep / 100 : 0;
        EXPECT_NEAR(bodies[i]->velocity().length(), expected, 0.02f) << d;
    }
}

TEST_F(Blast, TheFuseRunsFourSecondsOfGameTimeAndEveryBounceClicks) {
    SceneObject& floor = world->createObject("Floor");
    floor.setPosition({0, -0.5f, 0});
    floor.add<BoxCollider>().size = {40, 1, 40};
    SceneObject& g = world->copy(world->scenes().templateByName("Grenade"), {0, 2, 0}, {});
    g.get<RigidBody>()->setVelocity({3, 0, 0});
    frames(120);
    EXPECT_GE(played("GrenadeBounce"), 1);
    world->clock().setTimeScale(0);
    frames(300);
    EXPECT_TRUE(world->find("Grenade")) << "paused, the fuse stands still";
    world->clock().setTimeScale(1);
    frames(118);  // 3.97 s of game time
    EXPECT_TRUE(world->find("Grenade"));
    EXPECT_FALSE(world->find("Explosion"));
    frames(3);
    EXPECT_FALSE(world->find("Grenade"));
    EXPECT_TRUE(world->find("Explosion"));
    EXPECT_EQ(played("Explosion"), 1);
}

class GrenadeThrowing : public GameWorldTest {
protected:
    void start(int weapon, int grenades) {
        GlobalVars::SecondWeapon = weapon;
        GlobalVars::Grenades = grenades;
        startLevel("Level1");
        thrower = world->findComponent<GrenadeThrow>();
        ASSERT_NE(thrower, nullptr);
    }
    std::string pose() { return GameController::PlayerAnimator->get<Animation>()->playing; }
    SceneObject* live() { return world->find("Grenade"); }
    SceneObject* inHand() { return thrower->object().findChild("GrenadeHand"); }

    GrenadeThrow* thrower = nullptr;
};

TEST_F(GrenadeThrowing, TheLastGrenadeGoesAfterAHalfSecondWindUpAndTheArmsComeBack) {
    start(GameController::WPN_None, 1);
    tap("Grenade");
    EXPECT_EQ(GlobalVars::Grenades, 0) << "spent at the press";
    EXPECT_EQ(pose(), "KnifeThrow");
    ASSERT_NE(inHand(), nullptr);
    EXPECT_LT(angleBetween(inHand()->localRotation(), Quat::fromEuler(0, 0, 90)), 1e-3f);
    tap("Grenade");  // a second press during the throw
    EXPECT_EQ(GlobalVars::Grenades, 0);
    frames(25);  // 0.48 s since the press
    EXPECT_FALSE(live());
    frames(2);
    frames(1);  // the hand model's destroy and the first physics step of the live grenade
    EXPECT_EQ(inHand(), nullptr);
    ASSERT_NE(live(), nullptr);
    SceneObject& body = *world->findWithTag("Player");
    Vec3 v = live()->get<RigidBody>()->velocity();
    float speed = 1250 * Clock::kFixedStep / live()->get<RigidBody>()->mass;
    EXPECT_NEAR(dot(v, body.forward()), speed, 0.5f) << "one step of the throw force";
    EXPECT_EQ(pose(), "KnifeThrow");
    frames(30);
    EXPECT_EQ(pose(), "MakarovHold") << "half a second after the release";
    EXPECT_FALSE(thrower->grenadeThrown());
    tap("Grenade");
    EXPECT_FALSE(thrower->grenadeThrown()) << "none left";
    EXPECT_EQ(GlobalVars::Grenades, 0);
}

TEST_F(GrenadeThrowing, TheKnifeIsPutAwayForTheWindUpAndPauseHoldsTheThrow) {
    start(GameController::WPN_Knife, 2);
    SceneObject& knife = *GlobalVars::WeaponObject;
    tap("Grenade");
    EXPECT_FALSE(knife.shownSelf()) << "put away at the press";
    GlobalVars::Paused = true;
    world->clock().setTimeScale(0);
    frames(100);
    EXPECT_FALSE(live()) << "paused during the wind-up";
    GlobalVars::Paused = false;
    world->clock().setTimeScale(1);
    frames(29);
    EXPECT_TRUE(live());
    EXPECT_TRUE(knife.shownSelf()) << "back at the release";
    frames(31);
    EXPECT_EQ(pose(), "KnifeHold");
    EXPECT_EQ(GlobalVars::Grenades, 1);
}

}  // namespace
}  // namespace wattle::test
