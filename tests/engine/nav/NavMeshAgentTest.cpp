// Path agents on a real Detour mesh in a headless world: planning, walking, status, enabling,
// steering around each other, scale and time.
#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "NavScene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

// Drives agents frame by frame over small floors and compares what they report with where their
// objects really stand. A test usually bakes geometry, spawns an agent, gives it a destination and
// then runs frames; the later tests install a geometry source instead and let the service bake
// when a mesh is needed. The mesh and the crowd belong to the world's navigation service, so the
// agents in a test share them, and baking again or unloading the scene affects them all. Planning
// results can be read straight after setDestination, while movement needs frames.
class NavAgentTest : public WorldTest {
protected:
    NavigationService& nav() { return NavigationService::of(*world); }

    // On failure the last log line is printed, as the likeliest place for the reason.
    void bake(const NavGeometry& g) { ASSERT_TRUE(nav().bake(g)) << Log::lines().back(); }

    // The object is placed before the agent is added, so the agent never exists at another spot.
    // The world owns both; the reference must not be used after the object is destroyed or the
    // scene unloaded.
    NavMeshAgent& spawn(Vec3 at, const char* name = "agent") {
        SceneObject& o = world->createObject(name);
        o.setPosition(at);
        return o.add<NavMeshAgent>();
    }

    // Runs frames until `done` holds, at most `limit` of them; returns the frames run.
    int runUntil(const std::function<bool()>& done, int limit = 1200) {
        // `done` runs before each frame, so a condition that already holds returns 0, and checks
        // placed inside it see every frame's start. Running out of frames is not reported: callers
        // check the end state themselves.
        int n = 0;
        while (n < limit && !done()) {
            frames(1);
            ++n;
        }
        return n;
    }

    // Leaves out height, since the mesh surface may lie a little off the floor; tests check y
    // apart, with a wider tolerance.
    static float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

// A 20 x 20 floor with a wall across the middle: x 9 to 11, z 4 to 16, 2 high.
NavGeometry wallArena() {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    // Centre, then full size: 10 ± 1 in x and 10 ± 6 in z give the wall its bounds, and leave 4
    // units of floor at both ends to walk round.
    addBox(g, {10, 1, 10}, {2, 2, 12});
    return g;
}

bool insideRect(Vec3 p, float x0, float z0, float x1, float z1) {
    // The bounds are strict, so a point exactly on an edge counts as outside and a path may touch
    // it.
    return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1;
}

// Whether the segment a-b crosses the rectangle (sampled finely enough for these sizes).
bool segmentCrossesRect(Vec3 a, Vec3 b, float x0, float z0, float x1, float z1) {
    // 101 samples, both ends included: a segment 12 long is tested every 0.12 units, against a
    // wall 2 thick.
    for (int i = 0; i <= 100; ++i)
        if (insideRect(lerp(a, b, i / 100.0f), x0, z0, x1, z1))
            return true;
    return false;
}

TEST_F(NavAgentTest, WalksAroundAnObstacleWithRemainingDistanceFalling) {
    bake(wallArena());
    NavMeshAgent& agent = spawn({4, 0, 10});
    const Vec3 target{16, 0, 10};
    ASSERT_TRUE(agent.setDestination(target));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    EXPECT_TRUE(agent.hasPath());

    // The corners run from the agent's own place to the target, both included, so a straight path
    // has 2 and a detour at least 3.
    std::vector<Vec3> corners = agent.pathCorners();
    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_LT(flatDistance(corners.front(), {4, 0, 10}), 0.01f);
    EXPECT_LT(flatDistance(corners.back(), target), 0.01f);
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(segmentCrossesRect(corners[i - 1], corners[i], 9, 4, 11, 16)) << i;
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += distance(corners[i - 1], corners[i]);
    // The remaining distance is measured along the corners, not as the crow flies.
    EXPECT_NEAR(agent.remainingDistance(), length, 0.01f);
    EXPECT_GT(length, 14.0f) << "the way round is longer than the 12 straight across";

    float lastRemaining = agent.remainingDistance();
    int frame = 0;
    // The checks sit in the condition so that they hold all along the walk, not just at its end.
    runUntil([&] {
        Vec3 p = agent.object().position();
        // The mesh keeps the agent's centre half a unit (its radius) off the wall.
        EXPECT_FALSE(insideRect(p, 8.6f, 3.6f, 11.4f, 16.4f)) << "frame " << frame;
        EXPECT_NEAR(p.y, 0, 0.25f);
        // Compared every 15 frames, so that each step is large enough to show, and no longer once
        // the last sample was within 0.5 of the target, where little is left to lose.
        if (++frame % 15 == 0 && lastRemaining > 0.5f) {
            EXPECT_LT(agent.remainingDistance(), lastRemaining) << "frame " << frame;
            lastRemaining = agent.remainingDistance();
        }
        return flatDistance(p, target) < 0.1f;
    });
    EXPECT_LT(flatDistance(agent.object().position(), target), 0.1f);
    EXPECT_LT(agent.remainingDistance(), 0.1f);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavAgentTest, StopsShortByTheStoppingDistance) {
    for (float stop : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE(stop);
        NavGeometry g;
        addFloor(g, 0, 0, 30, 6);
        bake(g);
        NavMeshAgent& agent = spawn({2, 0, 3});
        agent.stoppingDistance = stop;
        agent.speed = 6;
        ASSERT_TRUE(agent.setDestination({26, 0, 3}));
        frames(600);
        // The way is 24 long, from x 2 to x 26, so what is left of it must equal the stopping
        // distance: with 1.5 the agent rests near x 24.5.
        EXPECT_NEAR(24 - (agent.object().position().x - 2), stop, 0.25f);
        EXPECT_LT(agent.velocity().length(), 0.05f);
        EXPECT_TRUE(agent.hasPath()) << "arriving keeps the path";
        // The agent goes before the next round, which bakes the same floor and spawns at the same
        // place.
        world->destroy(agent.object());
        frames(1);
    }
}

TEST_F(NavAgentTest, UnreachableTargetGivesAPartialPathAndOffMeshOnesNone) {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    // Centred at y 1.5 and 3 high, so the top is at y 3; the sides run from 7 to 13 in x and z.
    addBox(g, {10, 1.5f, 10}, {6, 3, 6});  // its top is walkable but out of reach
    bake(g);
    NavMeshAgent& agent = spawn({2, 0, 10});

    // A target on the mesh that cannot be reached still counts as accepted; the status tells the
    // difference.
    ASSERT_TRUE(agent.setDestination({10, 3, 10}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(agent.hasPath());
    Vec3 end = agent.pathCorners().back();
    EXPECT_NEAR(end.y, 0, 0.25f) << "the path ends on the floor";
    // Beside the box: at least the radius off its sides, within a cell or so more.
    float off = std::max(std::fabs(end.x - 10), std::fabs(end.z - 10));
    // Half the side (3) plus the radius (0.5) gives 3.5; the larger of the two offsets is used
    // because the box is square.
    EXPECT_GE(off, 3.5f);
    EXPECT_LE(off, 3.9f);
    frames(400);
    EXPECT_LT(flatDistance(agent.object().position(), end), 0.4f) << "walks to where it ends";

    // A refused target also drops the partial path held until now, instead of leaving the agent on
    // it.
    EXPECT_FALSE(agent.setDestination({60, 0, 60}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(agent.pathCorners().empty());
    EXPECT_EQ(agent.remainingDistance(), 0);

    agent.setEnabled(false);
    // This point is on the open floor, so the refusal comes from the agent being disabled and not
    // from the target.
    EXPECT_FALSE(agent.setDestination({15, 0, 15}));
    EXPECT_TRUE(
        Log::contains("NavMeshAgent on 'agent': setDestination on an agent that is not "
                      "enabled"));
}

TEST_F(NavAgentTest, DisabledMidPathThenMovedResumesFromTheNewPlace) {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    bake(g);
    NavMeshAgent& agent = spawn({2, 0, 2});
    ASSERT_TRUE(agent.setDestination({18, 0, 2}));
    frames(60);
    float reached = agent.object().position().x;
    EXPECT_GT(reached, 3.0f);

    agent.setEnabled(false);
    // Disabling takes effect at once: no frame runs before these checks.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Something else moves the object meanwhile (an attack hop, carried through the air).
    agent.object().setPosition({6, 1.2f, 12});
    // Frames must pass here, to show that no later update pulls the object back to the mesh or to
    // its old path.
    frames(30);
    EXPECT_EQ(agent.object().position(), (Vec3{6, 1.2f, 12})) << "a disabled agent moves nothing";

    agent.setEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath()) << "enabling brings no old path back";
    ASSERT_TRUE(agent.setDestination({18, 0, 2}));
    // The new path starts on the floor below the object, not where the agent was when it was
    // disabled.
    EXPECT_LT(flatDistance(agent.pathCorners().front(), {6, 0, 12}), 0.01f);
    // One frame is enough to drop from y 1.2 to the mesh, but too short to walk far, so a jump
    // back to the old place would show.
    frames(1);
    Vec3 p = agent.object().position();
    EXPECT_LT(flatDistance(p, {6, 0, 12}), 0.2f) << "takes up from where the object stood";
    EXPECT_NEAR(p.y, 0, 0.25f) << "and stands on the mesh again";
    frames(600);
    EXPECT_LT(flatDistance(agent.object().position(), {18, 0, 2}), 0.1f);
}

TEST_F(NavAgentTest, WarpMovesOntoTheMeshAndPlansAgainFromThere) {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    bake(g);
    NavMeshAgent& agent = spawn({2, 0, 2});
    agent.baseOffset = 0.5f;
    // The destination is set before the warps, because the last part checks that it outlives them.
    ASSERT_TRUE(agent.setDestination({18, 0, 2}));
    frames(10);

    // A point off the mesh is refused without moving the object, which after 10 frames is still
    // near its start at x 2.
    EXPECT_FALSE(agent.warp({60, 0, 60}));
    EXPECT_LT(agent.object().position().x, 4.0f) << "nothing moved";

    ASSERT_TRUE(agent.warp({10, 3, 15}));  // from above: onto the floor under it
    Vec3 p = agent.object().position();
    EXPECT_LT(flatDistance(p, {10, 0, 15}), 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.25f) << "at baseOffset over the floor";
    // The path is planned again inside warp, from the new place to the old destination; no frame
    // has run since.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(flatDistance(agent.pathCorners().front(), {10, 0, 15}), 0.01f);
    frames(600);
    EXPECT_LT(flatDistance(agent.object().position(), {18, 0, 2}), 0.1f);
}

TEST_F(NavAgentTest, TemplateCopiesCarryEverySetting) {
    SceneObject& stored = world->createStoredObject("TurkeyTemplate");
    auto& a = stored.add<NavMeshAgent>();
    a.speed = 7;
    a.acceleration = 11;
    a.angularSpeed = 300;
    a.stoppingDistance = 1.5f;
    a.radius = 0.006f;
    a.height = 0.012f;
    a.baseOffset = 0.002f;
    // The values are copied and not computed, so exact comparison is right even for the small
    // fractions. A new setting needs a line on both sides of this copy.
    auto* b = world->copy(stored).get<NavMeshAgent>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed, 7);
    EXPECT_EQ(b->acceleration, 11);
    EXPECT_EQ(b->angularSpeed, 300);
    EXPECT_EQ(b->stoppingDistance, 1.5f);
    EXPECT_EQ(b->radius, 0.006f);
    EXPECT_EQ(b->height, 0.012f);
    EXPECT_EQ(b->baseOffset, 0.002f);
}

TEST_F(NavAgentTest, TwoAgentsSteerAroundEachOther) {
    NavGeometry g;
    // Both walk the same line, z 2.5, in opposite directions, so they must meet head-on; the floor
    // is 5 wide to leave room for passing.
    addFloor(g, 0, 0, 20, 5);
    bake(g);
    NavMeshAgent& a = spawn({2, 0, 2.5f}, "a");
    NavMeshAgent& b = spawn({18, 0, 2.5f}, "b");
    ASSERT_TRUE(a.setDestination({18, 0, 2.5f}));
    ASSERT_TRUE(b.setDestination({2, 0, 2.5f}));
    float closest = 1e9f, sidestep = 0;
    runUntil([&] {
        Vec3 pa = a.object().position(), pb = b.object().position();
        closest = std::min(closest, flatDistance(pa, pb));
        // The largest distance either one strays from the shared line, gathered before each frame.
        sidestep = std::max({sidestep, std::fabs(pa.z - 2.5f), std::fabs(pb.z - 2.5f)});
        return flatDistance(pa, {18, 0, 2.5f}) < 0.2f && flatDistance(pb, {2, 0, 2.5f}) < 0.2f;
    });
    EXPECT_LT(flatDistance(a.object().position(), {18, 0, 2.5f}), 0.2f);
    EXPECT_LT(flatDistance(b.object().position(), {2, 0, 2.5f}), 0.2f);
    // Touching circles would be 1.0 apart; the limit leaves 0.15 for slight overlap while they
    // squeeze past.
    EXPECT_GT(closest, 0.85f) << "radii 0.5 each: they pass, not through each other";
    EXPECT_GT(sidestep, 0.3f) << "someone stepped aside";
}

TEST_F(NavAgentTest, TimeScaleZeroStandsStill) {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    bake(g);
    NavMeshAgent& agent = spawn({2, 0, 2});
    ASSERT_TRUE(agent.setDestination({18, 0, 18}));
    frames(20);
    Vec3 before = agent.object().position();
    Quat turned = agent.object().rotation();
    float remaining = agent.remainingDistance();

    // Frames still run at scale 0, but no time passes in them, so position and rotation must stay
    // exactly equal, not just close.
    world->clock().setTimeScale(0);
    frames(60);
    EXPECT_EQ(agent.object().position(), before);
    EXPECT_EQ(agent.object().rotation(), turned);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), remaining);

    world->clock().setTimeScale(1);
    frames(10);
    // The path survived the pause: the agent walks on without a new destination.
    EXPECT_GT(distance(agent.object().position(), before), 0.3f);
}

TEST_F(NavAgentTest, TurnsTowardsItsMotionAtAngularSpeed) {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    bake(g);
    NavMeshAgent& agent = spawn({10, 0, 2});  // faces +z
    agent.angularSpeed = 90;
    agent.acceleration = 100;  // at full speed at once, so the heading is +x from the start
    ASSERT_TRUE(agent.setDestination({18, 0, 2}));
    frames(30);  // half a second: 45 degrees of the 90 to turn
    Vec3 f = agent.object().forward();
    // atan2(x, z) is the heading measured from +z towards +x, so 0 is the starting direction and
    // 90 the way to the target.
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRadToDeg, 45, 2);
    // By now 1.5 seconds have passed, enough for 135 degrees at this rate, so the turn must stop
    // at the heading of 90.
    frames(60);
    f = agent.object().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRadToDeg, 90, 1);
    EXPECT_NEAR(f.y, 0, 1e-4f) << "turns about the vertical only";
}

// The crowd's copy of an agent's settings.
const dtCrowdAgentParams* crowdParams(NavigationService& nav, const NavMeshAgent& agent) {
    // Without a crowd the loop is skipped and the result is null, as for an agent the crowd does
    // not hold.
    dtCrowd* crowd = nav.crowd();
    for (int i = 0; crowd && i < crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        // The crowd keeps a fixed pool of slots, so unused ones are passed over; userData ties a
        // slot to its agent. The result points into the crowd and is good only while the agent
        // stays in it.
        if (ag->active && ag->params.userData == &agent)
            return &ag->params;
    }
    return nullptr;
}

TEST_F(NavAgentTest, SizeFollowsTheWorldScale) {
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    bake(g);
    struct Case {
        Vec3 parentScale, scale;
        float radius, height, baseOffset;
        float wantRadius, wantHeight, wantLift;
    };
    // Scales multiply down the hierarchy. In the last case (2, 1, 2) times (1, 3, 0.5) is (2, 3,
    // 1): the radius takes the larger of x and z, 0.25 * 2 = 0.5, while height and offset take y,
    // 0.5 * 3 = 1.5 and 0.1 * 3 = 0.3.
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 0.5f, 1, 0, 0.5f, 1, 0},
        {{1, 1, 1}, {75, 75, 75}, 0.006f, 0.012f, 0.004f, 0.45f, 0.9f, 0.3f},  // a turkey
        {{2, 1, 2}, {1, 3, 0.5f}, 0.25f, 0.5f, 0.1f, 0.5f, 1.5f, 0.3f},        // larger of x, z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantRadius);
        SceneObject& parent = world->createObject("parent");
        parent.setLocalScale(c.parentScale);
        SceneObject& o = world->createObject("agent", &parent);
        o.setLocalScale(c.scale);
        o.setPosition({5, 0, 5});
        auto& agent = o.add<NavMeshAgent>();
        agent.radius = c.radius;
        agent.height = c.height;
        agent.baseOffset = c.baseOffset;
        ASSERT_TRUE(agent.setDestination({12, 0, 5}));
        // Lets the agent's sizes reach the crowd and the object be lifted before either is read.
        frames(2);
        const dtCrowdAgentParams* p = crowdParams(nav(), agent);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->radius, c.wantRadius, 1e-4f);
        EXPECT_NEAR(p->height, c.wantHeight, 1e-4f);
        EXPECT_NEAR(o.position().y, c.wantLift, 0.2f) << "origin at baseOffset over the floor";
        world->destroy(parent);
        frames(1);
    }
}

TEST_F(NavAgentTest, BakesLazilyAgainWhenDirtyAndDropsTheMeshOnUnload) {
    int bakes = 0;
    bool withWall = false;
    // The service calls this whenever it gathers the level, so the counter shows how often that
    // happens. The lambda holds references to the locals, which lets the test change the level
    // later.
    nav().setGeometrySource([&](World&, NavGeometry& g) {
        ++bakes;
        addFloor(g, 0, 0, 20, 20);
        if (withWall)
            addBox(g, {10, 1, 10}, {2, 2, 12});
    });
    NavMeshAgent& agent = spawn({4, 0, 10});
    EXPECT_FALSE(nav().hasMesh()) << "no bake before anything needs it";
    EXPECT_EQ(bakes, 0);

    ASSERT_TRUE(agent.setDestination({16, 0, 10}));
    EXPECT_EQ(bakes, 1);
    EXPECT_EQ(agent.pathCorners().size(), 2u) << "open floor: straight across";
    frames(5);
    EXPECT_EQ(bakes, 1) << "one bake per scene";

    // A layout change: the next need bakes again, and the agent's path goes round the wall.
    withWall = true;
    // The service is told of the change here; the source's new answer alone is not what this test
    // relies on.
    nav().markDirty();
    frames(1);
    EXPECT_EQ(bakes, 2);
    EXPECT_TRUE(agent.hasPath()) << "the destination carries over to the new mesh";
    EXPECT_GE(agent.pathCorners().size(), 3u);

    world->unloadScene();
    EXPECT_FALSE(nav().hasMesh());
    // Unloading ended the first agent, so a new one is needed. It gets no destination: an enabled
    // agent's update is itself a need for the mesh.
    NavMeshAgent& next = spawn({4, 0, 2});
    frames(1);
    EXPECT_EQ(bakes, 3) << "the next scene's first agent update bakes its own";
    EXPECT_TRUE(next.isOnNavMesh());
}

// A scene whose agents start disabled (as a level's turkeys do): the mesh bakes in the background
// from the frame that made them, and the first need takes it only if the level is still what it
// baked; either way the agent gets the path a bake at that moment would give.
TEST_F(NavAgentTest, BakesInTheBackgroundFromTheFrameThatMadeTheAgents) {
    for (bool wallAfterStart : {false, true}) {
        SCOPED_TRACE(wallAfterStart ? "the level changed after the bake began" : "unchanged");
        bool withWall = false;
        int gathered = 0;
        nav().setGeometrySource([&](World&, NavGeometry& g) {
            ++gathered;
            addFloor(g, 0, 0, 20, 20);
            if (withWall)
                addBox(g, {10, 1, 10}, {2, 2, 12});
        });
        NavMeshAgent& agent = spawn({4, 0, 10});
        // Disabled before any frame runs, so its update cannot ask for the mesh and force a bake
        // at once.
        agent.setEnabled(false);
        EXPECT_FALSE(nav().backgroundBakeRunning()) << "nothing starts inside the frame";
        frames(1);
        EXPECT_TRUE(nav().backgroundBakeRunning());
        EXPECT_FALSE(nav().hasMesh()) << "the mesh is taken at the first need, not before";
        EXPECT_EQ(gathered, 1);
        frames(3);
        // Changed without markDirty, so the service has to notice by itself that the background
        // result is out of date.
        withWall = wallAfterStart;

        agent.setEnabled(true);
        ASSERT_TRUE(agent.setDestination({16, 0, 10}));
        EXPECT_FALSE(nav().backgroundBakeRunning());
        // Once when the background bake began and once at the first need, whether or not the two
        // turn out equal.
        EXPECT_EQ(gathered, 2) << "the level is gathered again to compare";
        if (wallAfterStart) {
            EXPECT_GE(agent.pathCorners().size(), 3u) << "the wall there at the first need counts";
        } else {
            EXPECT_EQ(agent.pathCorners().size(), 2u) << "open floor: straight across";
        }
        const std::string& line = Log::lines().back();
        EXPECT_EQ(line.rfind("Navigation: baked ", 0), 0u) << line;
        // The closing log line names the background only when that bake was used; after a change
        // it reports a fresh one.
        EXPECT_EQ(line.find(", in the background from frame ") != std::string::npos,
                  !wallAfterStart)
            << line;
        if (wallAfterStart) {
            // The line before the last says why the background result was dropped.
            EXPECT_NE(Log::lines().end()[-2].find("baking again"), std::string::npos);
        }
        // Drops the mesh so that the second round starts with none, as the first did.
        world->unloadScene();
        EXPECT_FALSE(nav().hasMesh());
    }
}

}  // namespace
}  // namespace wattle::test

namespace wattle::test {
namespace {

// The service's own route query, for walkers that are no agents (the autoplay bot).
TEST_F(NavAgentTest, FindPathGoesAroundTheWallAndRefusesPointsOffTheMesh) {
    bake(wallArena());
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().findPath({5, 0, 10}, {15, 0, 10}, corners));
    // The route includes its end point, so a direct way would have 2 corners.
    ASSERT_GE(corners.size(), 3u) << "a turn round one end of the wall";
    EXPECT_LT(flatDistance(corners.back(), {15, 0, 10}), 0.1f);
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(segmentCrossesRect(corners[i - 1], corners[i], 9, 4, 11, 16));

    EXPECT_FALSE(nav().findPath({5, 0, 10}, {60, 0, 60}, corners));
    // The vector still held the route found above; a refused query must clear it, so that a caller
    // cannot walk an old route by mistake.
    EXPECT_TRUE(corners.empty());
}

}  // namespace
}  // namespace wattle::test
