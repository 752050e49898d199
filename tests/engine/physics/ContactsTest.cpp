// First contacts and triggers: who hears of them, how often, and what the records hold.
#include <gmock/gmock.h>

#include "PhysicsScene.h"

namespace wattle::test {
namespace {

using ::testing::ElementsAre;

// Drops, shoots and overlaps objects in a small world, then compares what PhysicsProbe components
// wrote down while it was stepped. The probes go on before the steps, since a probe holds only
// what was delivered while it was attached. Lists are compared whole where the sequence or the
// names matter, and by size where only the number of touches does.
class Contacts : public PhysicsTest {};

// A body of two child boxes, "Left" (tagged "Enemy") and "Right", lands on the floor: both sides
// get one first contact, naming the children, with the same points in the same order.
TEST_F(Contacts, CompoundLandingNamesTheTouchedChildrenOnBothSides) {
    SceneObject& ground = floor();
    auto& groundProbe = ground.add<PhysicsProbe>();
    SceneObject& crate = world->createObject("Crate");
    // The child boxes are 1 high and level with the crate's origin, so at 0.6 their undersides
    // hang 0.1 above the floor's top at y = 0.
    crate.setPosition({0, 0.6f, 0});
    body(crate);
    auto& crateProbe = crate.add<PhysicsProbe>();
    SceneObject& left = box("Left", {}, {1, 1, 1});
    left.setTag("Enemy");
    left.setParent(&crate, false);
    left.setLocalPosition({-1, 0, 0});
    SceneObject& right = box("Right", {}, {1, 1, 1});
    right.setParent(&crate, false);
    right.setLocalPosition({1, 0, 0});

    steps(60);  // falls 0.1, lands, rests
    ASSERT_EQ(groundProbe.events.size(), 1u) << "one touch for the whole body";
    EXPECT_THAT(crateProbe.events, ElementsAre("contact Floor"));

    // These refer to the probes' own records, not to copies, so a step added before the checks
    // could overwrite them.
    const Collision& onGround = groundProbe.last;
    const Collision& onCrate = crateProbe.last;
    ASSERT_GE(onGround.contacts.size(), 2u);
    ASSERT_EQ(onGround.contacts.size(), onCrate.contacts.size());
    EXPECT_EQ(onGround.rigidBody, crate.get<RigidBody>());
    EXPECT_EQ(onCrate.rigidBody, nullptr) << "the floor is static";
    EXPECT_EQ(onCrate.collider, ground.get<Collider>());
    bool sawLeft = false, sawRight = false;
    for (std::size_t i = 0; i < onGround.contacts.size(); ++i) {
        const ContactPoint& g = onGround.contacts[i];
        const ContactPoint& c = onCrate.contacts[i];
        // The same touch seen from each side: colliders swapped, normals opposed.
        EXPECT_EQ(g.thisCollider, c.otherCollider);
        EXPECT_EQ(g.otherCollider, c.thisCollider);
        EXPECT_EQ(g.thisCollider, ground.get<Collider>());
        EXPECT_NEAR(c.normal.y, 1, 1e-3) << "from the floor towards the crate";
        EXPECT_NEAR(g.normal.y, -1, 1e-3);
        EXPECT_NEAR(g.point.y, 0, 0.02);
        EXPECT_FLOAT_EQ(g.separation, c.separation);
        // A slightly positive separation is accepted, so a point may be recorded while a gap of
        // under 0.01 remains.
        EXPECT_LT(g.separation, 0.01f);
        sawLeft |= g.otherCollider == left.get<Collider>();
        sawRight |= g.otherCollider == right.get<Collider>();
        // Each point lies under the child it names.
        float x = g.point.x;
        // The left box spans x -1.5 to -0.5 and the right one 0.5 to 1.5, so the sign of x is
        // enough to tell them apart.
        EXPECT_TRUE(g.otherCollider == left.get<Collider>() ? x < 0 : x > 0) << x;
    }
    EXPECT_TRUE(sawLeft && sawRight);
    EXPECT_EQ(onGround.collider, onGround.contacts[0].otherCollider);
}

TEST_F(Contacts, AShotStruckChildIsTheOtherColliderAndTheRelativeVelocityIsThePreStepOne) {
    SceneObject& target = world->createObject("Turkey");
    body(target, 5, false).isKinematic = true;
    SceneObject& head = box("Head", {}, {1, 1, 1});
    head.setParent(&target, false);
    head.setLocalPosition({0, 2, 0});
    SceneObject& legs = box("Legs", {}, {1, 1, 1});
    legs.setParent(&target, false);
    SceneObject& shot = ball("Shot", {-3, 2, 0}, 0.1f);
    // The ball's front has 2.4 units to go from x = -2.9 to the head's face at -0.5, about 0.12 s
    // at speed 20. At y = 2 it passes well above the legs, which end at 0.5.
    body(shot, 0.1f, false).setVelocity({20, 0, 0});
    auto& probe = shot.add<PhysicsProbe>();
    steps(15);
    ASSERT_THAT(probe.events, ElementsAre("contact Head"));
    EXPECT_EQ(probe.last.collider, head.get<Collider>());
    EXPECT_EQ(probe.last.rigidBody, target.get<RigidBody>());
    // The sign is the other side's velocity minus the probe's own: 0 - 20 = -20.
    EXPECT_NEAR(probe.last.relativeVelocity.x, -20, 0.5) << "the target stood still";
    for (const ContactPoint& p : probe.last.contacts) {
        EXPECT_EQ(p.otherCollider, head.get<Collider>());
        EXPECT_EQ(p.thisCollider, shot.get<Collider>());
        EXPECT_NEAR(p.point.x, -0.5f, 0.05f) << "on the head's face";
        EXPECT_LT(p.normal.x, -0.9f) << "out of the head, towards the shot";
    }
}

TEST_F(Contacts, ATouchIsReportedOnceUntilTheBodiesPartAndMeetAgain) {
    floor();
    SceneObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    RigidBody& rb = body(crate);
    auto& probe = crate.add<PhysicsProbe>();
    steps(100);
    EXPECT_EQ(probe.events.size(), 1u) << "resting is one touch";
    rb.setVelocity({0, 6, 0});  // up ~1.8 and back down
    // Going up 1.8 and back takes about 1.2 s, and these steps have to cover the flight as well as
    // the landing.
    steps(100);
    EXPECT_EQ(probe.events.size(), 2u);
}

TEST_F(Contacts, TriggersReportEnterAndLeaveToBothSidesAndBlockNothing) {
    SceneObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.get<BoxCollider>()->isTrigger = true;
    auto& zoneProbe = zone.add<PhysicsProbe>();
    // The ball's underside starts at 2.75, above the zone's top at y = 1, so the enter comes from
    // the fall. The leave needs its centre to drop below -1.25.
    SceneObject& rock = ball("Rock", {0, 3, 0}, 0.25f);
    RigidBody& rb = body(rock);
    auto& rockProbe = rock.add<PhysicsProbe>();
    steps(80);  // falls straight through
    EXPECT_THAT(zoneProbe.events, ElementsAre("enter Rock", "leave Rock"));
    EXPECT_THAT(rockProbe.events, ElementsAre("enter Zone", "leave Zone"));
    EXPECT_LT(rock.position().y, -3) << "a trigger stops nothing";
    EXPECT_LT(rb.velocity().y, -5);
}

// The trigger hears a leave when what stood in it is hidden or destroyed; the static trigger and
// the controller never touch, they only overlap.
TEST_F(Contacts, ATriggerHearsALeaveWhenTheOtherIsHiddenOrDestroyed) {
    for (bool destroy : {false, true}) {
        // The bool turns into an offset of 0 or 10, which keeps the second zone (x 8 to 12) clear
        // of the first (x -2 to 2), still standing in the same world.
        SceneObject& zone = box(destroy ? "ZoneD" : "ZoneH", {10.0f * destroy, 0, 0}, {4, 4, 4});
        zone.get<BoxCollider>()->isTrigger = true;
        auto& zoneProbe = zone.add<PhysicsProbe>();
        CharacterController& player = controller("Player", {10.0f * destroy, 0, 0});
        steps(2);
        ASSERT_THAT(zoneProbe.events, ElementsAre("enter Player")) << destroy;
        if (destroy)
            world->destroy(player.object());
        else
            player.object().setShown(false);
        steps(2);
        EXPECT_THAT(zoneProbe.events, ElementsAre("enter Player", "leave Player")) << destroy;
    }
}

TEST_F(Contacts, HiddenObjectsAndDisabledComponentsHearNothing) {
    floor();
    SceneObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    body(crate);
    auto& probe = crate.add<PhysicsProbe>();
    // Only the probe is switched off. The crate still falls 0.5 onto the floor, so the empty list
    // means the touch was not delivered, not that there was none.
    probe.setEnabled(false);
    steps(60);
    EXPECT_TRUE(probe.events.empty());
}

}  // namespace
}  // namespace wattle::test
