// Rigid bodies: forces, explosions, continuous collision, kinematic bodies, teleports, time scale
// and a repeatable run.
#include <gmock/gmock.h>

#include <cmath>

#include "PhysicsScene.h"

namespace wattle::test {
namespace {

// Checks how rigid bodies answer pushes, blasts, walls, gravity and changes made to their objects.
// The tests set a scene up in the fixture's world, run a counted number of fixed steps of 0.02 s
// and compare velocities or positions with values worked out by hand. Changes made between steps,
// such as a force or a moved object, show in the body's motion on the next step, while impulses
// and velocity changes show at once. The order of setup, step and check is therefore part of what
// is tested.
class Bodies : public PhysicsTest {};

TEST_F(Bodies, ForceActsOverOneStepAndImpulseAtOnce) {
    struct Case {
        ForceMode mode;
        Vec3 push;
        float before;  // velocity before any step
        float after;   // after one step
    };
    // Mass 2, step 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, {10, 0, 0}, 0, 10 * 0.02f / 2},
        {ForceMode::Acceleration, {10, 0, 0}, 0, 10 * 0.02f},
        {ForceMode::Impulse, {10, 0, 0}, 5, 5},
        {ForceMode::VelocityChange, {10, 0, 0}, 10, 10},
    };
    for (const Case& c : cases) {
        SceneObject& o = ball("Ball", {}, 0.5f);
        RigidBody& rb = body(o, 2, false);
        // Only Force and Impulse divide by the mass. With a push of 10 on mass 2, Force gives 10 *
        // 0.02 / 2 = 0.1 after a step and Acceleration 0.2, while Impulse gives 5 and
        // VelocityChange 10 before any step.
        rb.addForce(c.push, c.mode);
        EXPECT_NEAR(rb.velocity().x, c.before, 1e-5) << int(c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.after, 1e-5) << int(c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.after, 1e-5) << "a force lasts one step " << int(c.mode);
        // Each ball is made at the origin, so this one has to be gone before the next appears, or
        // the two would overlap and push each other.
        world->destroy(o);
        steps(1);
    }
}

// Pushes given in a creation step, before the body is in the world, still count.
TEST_F(Bodies, PushesBeforeTheBodyExistsAreKept) {
    SceneObject& tpl = world->createStoredObject("Gore");
    tpl.add<SphereCollider>();
    tpl.add<RigidBody>().useGravity = false;
    SceneObject& o = world->copy(tpl, {}, {});
    RigidBody& rb = *o.get<RigidBody>();
    // No step has run since the copy was made. Both pushes must add up in the first one: 50 * 0.02
    // / 1 = 1 upwards and 3 / 1 = 3 along x.
    rb.addForce({0, 50, 0});  // mass 1: +1 unit/s over the next step
    rb.addForce({3, 0, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 1, 1e-5);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-5);
}

TEST_F(Bodies, ExplosionFallsOffLinearlyAndIsNothingBeyondItsRadius) {
    const float strength = 35000, radius = 25;
    struct Case {
        float distance;
        float speed;  // after one step, mass 100, force mode
    };
    const Case cases[] = {{10, strength * (1 - 10 / radius) * 0.02f / 100},
                          {24, strength * (1 - 24 / radius) * 0.02f / 100},
                          {25, 0},
                          {30, 0}};
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) {
        // Apart from one another: each alone at its distance.
        float side = 2.0f * bodies.size();
        // Each ball is moved 2 units further along z than the last, and x is shortened to keep its
        // distance exact: for 24 with side 2, x is sqrt(576 - 4) = 23.92. The ball at 25 reaches
        // in to 24.5 with its near side, so its speed of 0 shows that the distance is taken to the
        // centre.
        SceneObject& o =
            ball("Gore", {std::sqrt(c.distance * c.distance - side * side), 0, side}, 0.5f);
        bodies.push_back(&body(o, 100, false));
    }
    for (RigidBody* rb : bodies) rb->addExplosionForce(strength, {0, 0, 0}, radius);
    steps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Vec3 v = bodies[i]->velocity();
        // At 10 units the push is 35000 * (1 - 10 / 25) = 21000, which gives 21000 * 0.02 / 100 =
        // 4.2; at 24 it is down to 0.28.
        EXPECT_NEAR(v.length(), cases[i].speed, 1e-4) << cases[i].distance;
        EXPECT_NEAR(v.y, 0, 1e-6);
    }
}

TEST_F(Bodies, AnUpwardsModifierTipsThePushUp) {
    SceneObject& o = ball("Gore", {5, 0, 0}, 0.5f);
    RigidBody& rb = body(o, 1, false);
    // The modifier lowers the blast to (0, -5, 0) for the direction only. The strength still falls
    // off with the true distance of 5: 100 * (1 - 5 / 10) = 50, where the 7.07 from the lowered
    // point would give about 29.
    rb.addExplosionForce(100, {0, 0, 0}, 10, 5, ForceMode::Impulse);
    Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, v.y, 1e-4) << "from 5 below the blast the push leans 45 degrees";
    EXPECT_NEAR(v.length(), 50, 1e-3);
}

// A body fired at 500 units/s (10 units a step) at a wall 0.1 thick.
TEST_F(Bodies, ContinuousCollisionStopsAFastBodyAtAThinWall) {
    for (bool ccd : {true, false}) {
        // Both runs share one world, so the second wall and shot stand 20 units aside, clear of
        // the first pair.
        float z = ccd ? 0.0f : 20.0f;
        box(ccd ? "WallA" : "WallB", {5, 0, z}, {0.1f, 4, 4});
        SceneObject& shot = ball("Shot", {0, 0, z}, 0.1f);
        RigidBody& rb = body(shot, 0.05f, false);
        rb.continuousCollision = ccd;
        rb.setVelocity({500, 0, 0});
        steps(5);
        if (ccd)
            EXPECT_LT(shot.position().x, 5) << "stopped at the wall";
        else
            EXPECT_GT(shot.position().x, 5) << "without it the shot passes, so the test bites";
    }
}

// A shot at 350 units/s meets a walking capsule (a character controller) 16 units away: it
// stops there and reports the contact, instead of passing through between two steps.
class FastShot : public Bodies, public ::testing::WithParamInterface<bool> {};

// At 7 units a step the shot would be at 14 and then at 21, never inside the capsule at 15.6 to
// 16.4 when a step ends. Only a sweep between the steps can find it.
TEST_P(FastShot, StopsAtACharacterControllerWithOrWithoutAKinematicBody) {
    SceneObject& walker = world->createObject("Walker");
    walker.setPosition({16, 0, 0});
    auto& cc = walker.add<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.4f;
    auto& probe = walker.add<PhysicsProbe>();
    if (GetParam()) {
        // A turkey: its body is kinematic until it dies, the capsule its only collider.
        RigidBody& kin = walker.add<RigidBody>();
        kin.isKinematic = true;
        kin.useGravity = false;
    }
    SceneObject& shot = ball("Shot", {0, 0, 0}, 0.03f);
    RigidBody& rb = body(shot, 0.02f, false);
    rb.continuousCollision = true;
    steps(1);
    rb.setVelocity({350, 0, 0});
    steps(10);
    EXPECT_LT(shot.position().x, 16) << "the shot passed through the capsule";
    // Exactly one event is expected, so a touch reported twice, once for the controller and once
    // for the kinematic body, fails too.
    EXPECT_EQ(probe.events, std::vector<std::string>{"contact Shot"});
}
INSTANTIATE_TEST_SUITE_P(Bodies, FastShot, ::testing::Bool());

// A ball dropped on the floor: with bounciness it comes back up, without it it stays down.
TEST_F(Bodies, BouncinessSendsABodyBackUpOffTheLevel) {
    floor();
    for (float bounce : {0.0f, 0.6f}) {
        SceneObject& b =
            ball(bounce > 0 ? "Bouncy" : "Dull", {bounce > 0 ? 5.0f : -5.0f, 3, 0}, 0.2f);
        body(b).bounciness = bounce;
        // `lowest` starts above any height the ball can have, so the first sample replaces it.
        // While the ball falls, each sample is a new low and `risen` stays 0; it grows only once
        // the ball climbs.
        float lowest = 100, risen = 0;
        for (int i = 0; i < 120; ++i) {
            steps(1);
            float y = b.position().y;
            if (y < lowest)
                lowest = y;
            else
                risen = std::max(risen, y - lowest);
        }
        if (bounce > 0)
            EXPECT_GT(risen, 0.5f) << "bounced";
        else
            EXPECT_LT(risen, 0.2f) << "stayed down (a settle out of the floor aside)";
    }
}

TEST_F(Bodies, KinematicBodiesFollowTheirObjectAndPushDynamicOnes) {
    floor();
    SceneObject& pusher = box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    body(pusher).isKinematic = true;
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate);
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.05 take the pusher from -2 to 0.5. Its front face ends at 1.0, which
        // puts a crate still ahead of it at about 1.5; the check below leaves some slack.
        pusher.translate({0.05f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-4) << "moved only by its object";
    EXPECT_NEAR(pusher.position().y, 0.5f, 1e-4);
    EXPECT_GT(crate.position().x, 1.2f) << "the crate was shoved along";
}

TEST_F(Bodies, ATeleportMovesTheBodyAndKeepsItsVelocity) {
    SceneObject& o = ball("Ball", {}, 0.5f);
    RigidBody& rb = body(o, 1, false);
    rb.setVelocity({1, 0, 0});
    steps(1);
    o.setPosition({100, 0, 0});
    steps(1);
    // One more step at 1 unit/s adds 0.02 to the new place. The ray further down then finds the
    // collider there, so the shape has moved along with the object.
    EXPECT_NEAR(o.position().x, 100.02f, 1e-4);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5);
    EXPECT_EQ(physics().raycast({100.02f, 5, 0}, {0, -1, 0})->collider, o.get<Collider>());
}

TEST_F(Bodies, GravityFallsAndTimeScaleZeroStandsStill) {
    SceneObject& o = ball("Ball", {0, 10, 0}, 0.5f);
    RigidBody& rb = body(o);
    steps(50);  // one second
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3);
    Vec3 at = o.position();
    world->clock().setTimeScale(0);
    frames(30);
    EXPECT_EQ(o.position(), at);
    // Still 50 after 30 frames: at time scale 0 no steps run at all, which is why the position can
    // be compared exactly.
    EXPECT_EQ(physics().stepCount(), 50);
    world->clock().setTimeScale(1);
    physics().setGravity({0, 0, 0});
    steps(10);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3) << "no gravity, no change";
}

TEST_F(Bodies, TurningKinematicIntoDynamicLetsItFall) {
    SceneObject& o = ball("Turkey", {0, 10, 0}, 0.5f);
    RigidBody& rb = body(o, 2);
    rb.isKinematic = true;
    steps(20);
    EXPECT_EQ(o.position(), Vec3(0, 10, 0));
    rb.isKinematic = false;
    // Set after the switch to dynamic and before any step, so the next step starts from 4.5 and
    // gravity takes off 9.81 * 0.02 = 0.196.
    rb.setVelocity({0, 4.5f, 0});
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 4.5f - 9.81f * 0.02f, 1e-4);
    EXPECT_GT(o.position().y, 10);
}

TEST_F(Bodies, TheSamePileGivesTheSameResult) {
    auto run = [&] {
        // The old world is destroyed before the new one is built; assigning alone would have both
        // alive for a moment. Only plain numbers leave the run, as its bodies die with their
        // world.
        world.reset();
        world = std::make_unique<World>();
        floor();
        for (int i = 0; i < 12; ++i) {
            SceneObject& c = box("Crate", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)},
                                 {1, 1, 1}, Quat::fromEuler(0, 17.0f * i, 0));
            body(c);
        }
        steps(150);
        std::vector<float> out;
        for (auto* rb : world->findComponents<RigidBody>())
            for (float v : {rb->object().position().x, rb->object().position().y,
                            rb->object().position().z, rb->object().rotation().w})
                out.push_back(v);
        return out;
    };
    std::vector<float> first = run();
    // Compared without a tolerance: the same setup must repeat to the last bit, and findComponents
    // must list the crates in the same order.
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace wattle::test
