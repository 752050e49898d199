// Throwing knives: the throw's timing from the rig in a real level, the double press, the knife
// running out mid-throw, and what a flying knife does to what it strikes.
#include "Probes.h"
#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/RigidBody.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/weapons/Knife.h"
#include "game/weapons/KnifeThrow.h"
#include "game/weapons/Shoot.h"

namespace wattle::test {
namespace {

class KnifeThrowing : public GameWorldTest {
protected:
    void start() {
        GlobalVars::SecondWeapon = GameController::WPN_Knife;
        startLevel("Level1");
        thrower = world->findComponent<KnifeThrow>();
        ASSERT_NE(thrower, nullptr);
        ASSERT_EQ(GlobalVars::Ammo2, 6);
    }
    int flying() { return static_cast<int>(world->findComponents<Knife>().size()); }
    std::string pose() { return GameController::PlayerAnimator->get<Animation>()->playing; }
    SceneObject& knifeInHand() { return *GlobalVars::WeaponObject; }

    KnifeThrow* thrower = nullptr;
};

TEST_F(KnifeThrowing, AThrowWindsUpThreeQuartersOfASecondAndPutsTheKnifeAwayAQuarter) {
    start();
    EXPECT_EQ(pose(), "KnifeHold");
    EXPECT_EQ(world->findComponents<Shoot>().size(), 0u) << "no gun fires while the knife is held";
    tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo2, 5);
    EXPECT_EQ(pose(), "KnifeThrow");
    frames(42);  // 0.73 s since the press
    EXPECT_EQ(flying(), 0);
    frames(2);
    ASSERT_EQ(flying(), 1);
    EXPECT_FALSE(knifeInHand().shownSelf());
    EXPECT_EQ(played("KnifeThrow"), 1);
    frames(1);
    SceneObject& body = *world->findWithTag("Player");
    RigidBody& rb = *world->findComponent<Knife>()->object().get<RigidBody>();
    EXPECT_NEAR(dot(rb.velocity(), body.forward()), 1250 * Clock::kFixedStep / rb.mass, 0.5f);
    frames(16);
    EXPECT_TRUE(knifeInHand().shownSelf()) << "back a quarter second after the release";
    EXPECT_EQ(pose(), "KnifeHold");
    EXPECT_FALSE(thrower->knifeThrown());
}

// The second press only unblocks; the third restarts the wind-up and spends another knife.
TEST_F(KnifeThrowing, AThirdPressDuringTheWindUpSpendsAKnifeForNothing) {
    start();
    tap("Fire");
    tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo2, 5);
    EXPECT_FALSE(thrower->fireBlocked());
    tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo2, 4);
    // The press frame and the release frame both count down.
    EXPECT_NEAR(thrower->throwTimer(), 0.75f - 2.0f / 60, 1e-4f) << "the wind-up starts over";
    frames(60);
    EXPECT_EQ(flying(), 1) << "one knife for the two spent";
}

TEST_F(KnifeThrowing, TheLastKnifeHaltsWhenThePistolComesBackAndFliesOnceTheKnifeReturns) {
    start();
    GlobalVars::Ammo2 = 1;
    tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo2, 0);
    EXPECT_FALSE(GameController::UsingSecondWeapon) << "the pistol is back";
    frames(120);
    EXPECT_EQ(flying(), 0) << "the throw halted before its release";
    GlobalVars::Ammo2 = 6;  // an ammunition kit
    tap("SwapWeapon");
    ASSERT_TRUE(GameController::UsingSecondWeapon);
    frames(50);
    EXPECT_EQ(flying(), 1);
    EXPECT_EQ(GlobalVars::Ammo2, 6);
}

TEST_F(KnifeThrowing, AFlyingKnifeHurtsATurkeyAndEndsOnAnythingButThePlayer) {
    struct Case {
        const char* tag;
        bool damaged, removed;
    } cases[] = {{"Enemy", true, true},
                 {"Untagged", false, true},
                 {"Ground", false, true},
                 {"Player", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        SceneObject& k = world->createObject("Flying Knife");
        k.add<BoxCollider>();
        Knife& knife = k.add<Knife>();
        SceneObject& other = world->createObject("Other");
        other.setTag(c.tag);
        other.setPosition({0, -50, 0});
        Collider& col = other.add<BoxCollider>();
        HitProbe& probe = other.add<HitProbe>();
        frames(1);
        Collision hit;
        hit.collider = &col;
        hit.contacts.push_back({{0, 0, 1}, {0, 0, -1}, k.get<Collider>(), &col, 0});
        PhysicsDispatch::firstContact(knife, hit);
        EXPECT_EQ(probe.damage.size(), c.damaged ? 1u : 0u);
        frames(1);
        EXPECT_EQ(world->find("Flying Knife") == nullptr, c.removed);
        world->destroy(other);
        if (SceneObject* left = world->find("Flying Knife"))
            world->destroy(*left);
        frames(1);
    }
}

TEST_F(KnifeThrowing, AKnifeThatStrikesNothingIsGoneAfterTwentyFiveSeconds) {
    SceneObject& k = world->createObject("Flying Knife");
    k.add<Knife>();
    frames(1);
    frames(74, 1.0f / 3);  // 24.68 s
    EXPECT_TRUE(world->find("Flying Knife"));
    frames(2, 1.0f / 3);
    EXPECT_FALSE(world->find("Flying Knife"));
}

}  // namespace
}  // namespace wattle::test
