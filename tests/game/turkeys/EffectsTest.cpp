// Spit, gore, effect removal and wood areas.
#include <gmock/gmock.h>

#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/turkeys/AutoDestroy.h"
#include "game/turkeys/SFX_WoodSteps.h"
#include "game/turkeys/Spit.h"
#include "game/turkeys/TurkeyGuts.h"
#include "game/turkeys/TurkeyPen.h"

namespace wattle::test {
namespace {

using Effects = TurkeyPen;

// Dropped on the ground it splashes and is gone; dropped on the player it also costs 5 health.
TEST_F(Effects, SpitSplashesAtItsFirstContactAndHurtsOnlyThePlayer) {
    struct Case {
        Vec3 drop;
        const char* tag;
        float health;
    } cases[] = {{{10, 0.5f, 10}, "Ground", 100}, {{0, 2.5f, -20}, "Player", 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GlobalVars::PlayerHealth = 100;
        Log::clear();
        // The drop point is stored again as StartPos, so the spit's idea of its start agrees with
        // where it was placed.
        SceneObject& spit = spawn("Spit", c.drop);
        spit.get<Spit>()->StartPos = c.drop;
        // At 60 frames a second this is 0.75 s, long enough for both falls to end in a contact.
        frames(45);
        EXPECT_EQ(named("Spit"), 0);
        EXPECT_EQ(named("SpitSplash"), 1);
        EXPECT_TRUE(Log::contains(c.tag)) << ::testing::PrintToString(Log::lines());
        EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, c.health);
        // 245 more frames, about 4.1 s, clear the world for the next case, because named() counts
        // every shown object of that name.
        frames(245);  // the splash and its flecks are gone
    }
}

TEST_F(Effects, EveryHopOfASpittingTurkeyLaunchesOneSpit) {
    playerBody->setPosition({0, 1, -25});
    SceneObject& o = spawn("SpitTurkey", {0, 0, -19});
    frames(125);
    // The player is put back at z -25 after the idle start, so the distance to the turkey at z -19
    // is 6 again whatever moved it meanwhile.
    playerBody->setPosition({0, 1, -25});
    world->sendMessage(o, "OnCalled");  // 6 units: it attacks at once
    frames(2);
    ASSERT_TRUE(o.get<SpittingTurkeyAI>()->isAttacking());
    frames(20);  // the top of the first hop
    EXPECT_EQ(played("Spit"), 1);
    // 1.5 s more brings the next hop past its launch; played() is a running total, so the second
    // spit makes it 2.
    frames(90);
    EXPECT_EQ(played("Spit"), 2);
}

TEST_F(Effects, SpitGoesAfterFourSecondsWhateverItTouches) {
    SceneObject& spit = spawn("Spit", {0, 30, 10});
    // Without gravity it hangs at height 30 and touches nothing, leaving its own lifetime as the
    // one thing that can remove it.
    spit.get<RigidBody>()->useGravity = false;
    frames(235);
    EXPECT_EQ(named("Spit"), 1);
    // The two waits bracket 4 s: 235 frames are 3.92 s, 245 are 4.08 s.
    frames(10);
    EXPECT_EQ(named("Spit"), 0);
}

TEST_F(Effects, AutoDestroyCountsScaledTimeOnly) {
    SceneObject& now = world->createObject("Now");
    now.add<AutoDestroy>().DestroyTime = 0;
    SceneObject& later = world->createObject("Later");
    later.add<AutoDestroy>().DestroyTime = 0.5f;
    frames(1);
    EXPECT_EQ(named("Now"), 0);
    world->clock().setTimeScale(0);
    // Two seconds of frames, four times Later's 0.5 s, count for nothing while the scale is 0.
    frames(120);
    EXPECT_EQ(named("Later"), 1);
    world->clock().setTimeScale(1);
    frames(31);
    EXPECT_EQ(named("Later"), 0);
}

TEST_F(Effects, GorePieceIsFlungUpAndGoneAfterThreeAndAHalfSeconds) {
    SceneObject& piece = world->createObject("Piece");
    auto& body = piece.add<RigidBody>();
    body.mass = 10;
    // With gravity off the speed read below comes from the fling alone.
    body.useGravity = false;
    piece.setPosition({0, 20, 0});
    piece.add<TurkeyGuts>();
    frames(2);
    // 450 to 699 over one 0.02 s step on 10 kg.
    EXPECT_GE(body.velocity().y, 450 * 0.02f / 10 - 1e-3f);
    // The bounds come to 0.9 and 1.398 upwards and 0.1 either way along z.
    EXPECT_LE(body.velocity().y, 699 * 0.02f / 10 + 1e-3f);
    EXPECT_LE(std::abs(body.velocity().z), 50 * 0.02f / 10 + 1e-3f);
    frames(206);
    // 208 frames are 3.47 s and the 212 below are 3.53 s, one check on either side of the 3.5 s.
    EXPECT_EQ(named("Piece"), 1);
    frames(4);
    EXPECT_EQ(named("Piece"), 0);
}

// The effects that throw gore outlive it: every piece lies there its 3.5 s, then goes.
TEST_F(Effects, GoreOfEachEffectLastsThreeAndAHalfSeconds) {
    for (const char* effect : {"TurkeyBlood", "TurkeyBloodBig", "SpitSplash"}) {
        SCOPED_TRACE(effect);
        SceneObject& e = spawn(effect, {0, 1, 10});
        // References are kept instead of pointers because the pieces are destroyed while the test
        // still asks after them; a reference to a destroyed object gives null.
        std::vector<ObjectRef> pieces;
        for (SceneObject* c : e.children())
            if (c->get<TurkeyGuts>())
                pieces.push_back(c->ref());
        // An effect without gore would pass both loops below unchecked.
        ASSERT_FALSE(pieces.empty());
        frames(204);  // 3.4 s
        for (ObjectRef& p : pieces) EXPECT_NE(p.get(), nullptr) << "gone before 3.5 s";
        frames(12);
        for (ObjectRef& p : pieces) EXPECT_EQ(p.get(), nullptr) << "still there after 3.6 s";
        frames(30);  // the effect itself
    }
}

// The flag is one flag: leaving either of two overlapping areas clears it.
TEST_F(Effects, TwoOverlappingWoodAreas) {
    SceneObject& a = world->createObject("WoodA");
    SceneObject& b = world->createObject("WoodB");
    auto& wa = a.add<SFX_WoodSteps>();
    auto& wb = b.add<SFX_WoodSteps>();
    Collider& player = *playerBody->get<Collider>();
    SceneObject& crate = world->createObject("Crate");
    Collider& other = crate.add<SphereCollider>();
    // The events are handed straight to the areas, so nothing has to move or overlap for real.
    PhysicsDispatch::triggerEnter(wa, player);
    PhysicsDispatch::triggerEnter(wb, player);
    EXPECT_TRUE(GlobalVars::OnWood);
    PhysicsDispatch::triggerLeave(wa, player);
    EXPECT_FALSE(GlobalVars::OnWood);
    // The crate's collider is not the player, so its entry leaves the flag cleared, and its
    // leaving further down does not clear it.
    PhysicsDispatch::triggerEnter(wa, other);
    EXPECT_FALSE(GlobalVars::OnWood);
    PhysicsDispatch::triggerEnter(wa, player);
    EXPECT_TRUE(GlobalVars::OnWood);
    PhysicsDispatch::triggerLeave(wb, other);
    EXPECT_TRUE(GlobalVars::OnWood);
}

}  // namespace
}  // namespace wattle::test
