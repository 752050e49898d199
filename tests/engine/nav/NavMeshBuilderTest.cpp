// The Recast bake: what the mesh lets an agent walk, and bad input named rather than crashed on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavScene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

using NavBakeTest = WorldTest;

// One table drives the loop: each case takes a sound 10 x 10 floor, spoils it or the settings in
// one way and expects the exact message back. addFloor makes two triangles that share no vertices,
// so the lists start with 6 vertices as 18 numbers, and 6 indices. That is where the counts come
// from: one number more is 19, one index fewer is 5, and index slot 4 lies in triangle 4 / 3 = 1.
TEST_F(NavBakeTest, NamesWhatIsWrongWithBadInput) {
    struct Case {
        const char* what;
        void (*spoil)(NavGeometry&, NavBakeSettings&);
        const char* error;
    };
    const Case cases[] = {
        {"nothing", [](NavGeometry& g, NavBakeSettings&) { g = {}; },
         "bad geometry: no triangles to bake"},
        {"a stray number", [](NavGeometry& g, NavBakeSettings&) { g.xyz.push_back(1); },
         "bad geometry: vertex list holds 19 numbers, not a multiple of 3"},
        {"a torn triangle", [](NavGeometry& g, NavBakeSettings&) { g.indices.pop_back(); },
         "bad geometry: index list holds 5 indices, not a multiple of 3"},
        {"an index past the end", [](NavGeometry& g, NavBakeSettings&) { g.indices[4] = 9; },
         "bad geometry: triangle 1 refers to vertex 9 of 6"},
        {"a negative index", [](NavGeometry& g, NavBakeSettings&) { g.indices[0] = -1; },
         "bad geometry: triangle 0 refers to vertex -1 of 6"},
        {"not a number",
         [](NavGeometry& g, NavBakeSettings&) {
             // Slot 7 is the y of vertex 2 (7 / 3 = 2, remainder 1), the vertex the message names.
             g.xyz[7] = std::numeric_limits<float>::quiet_NaN();
         },
         "bad geometry: vertex 2 is not a finite point"},
        {"a stray far vertex",
         [](NavGeometry& g, NavBakeSettings&) {
             // Slots 9 and 11 are the x and z of vertex 3. Vertex 0 stays at the origin, so the
             // span becomes 5000 both ways, and 5000 / 0.3 rounds up to 16667 cells.
             g.xyz[9] = 5000;
             g.xyz[11] = 5000;
         },
         "the geometry spans 16667 x 16667 cells, more than one mesh can hold (4096 x 4096); check "
         "for stray vertices far from the level"},
        {"no cell size", [](NavGeometry&, NavBakeSettings& s) { s.cellSize = 0; },
         "bad bake settings: cell size must be above 0"},
        {"a wall for a slope", [](NavGeometry&, NavBakeSettings& s) { s.agentMaxSlope = 90; },
         "bad bake settings: max slope must be from 0 up to (not including) 90 degrees"},
        {"a short agent", [](NavGeometry&, NavBakeSettings& s) { s.agentHeight = 0.3f; },
         "bad bake settings: agent height must be at least three cell heights"},
        {"8-sided polygons", [](NavGeometry&, NavBakeSettings& s) { s.vertsPerPoly = 8; },
         "bad bake settings: vertices per polygon must be 3 to 6"},
        {"only a wall",
         [](NavGeometry& g, NavBakeSettings&) {
             g = {};
             // The wall lies in the plane z = 0. It has no upward surface either, so this message
             // also shows that the extent is checked first.
             addQuad(g, {0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 3, 0}, {0, 0, 1});
         },
         "nothing walkable: the geometry has no extent across x or z"},
        {"a floor upside down",
         [](NavGeometry& g, NavBakeSettings&) {
             g = {};
             // The corners are those of a good floor; only `out` differs, which reverses the
             // winding. The extent is fine, so the facing alone must rule it out.
             addQuad(g, {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, -Vec3::up());
         },
         "nothing walkable: no upward surface wide and clear enough for the agent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        addFloor(g, 0, 0, 10, 10);
        NavBakeSettings s;
        c.spoil(g, s);
        NavBakeResult r = bakeNavMesh(g, s);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST_F(NavBakeTest, AgentsWalkTheStepsAndSlopesThePlayerWalks) {
    // A floor at x 0..8 and a raised floor at x 14..20, joined by a step at x 8 or a ramp from
    // x 8 to where it reaches the raised floor's height.
    struct Case {
        const char* what;
        float rise;     // height of the raised floor
        float degrees;  // 0: a sheer step; else a ramp of this slope
        bool reachable;
    };
    const Case cases[] = {
        {"a 0.3 step", 0.3f, 0, true},     {"a 0.4 step", 0.4f, 0, true},
        {"a 0.8 step", 0.8f, 0, false},    {"a 30 degree ramp", 2, 30, true},
        {"a 45 degree ramp", 2, 45, true}, {"a 50 degree ramp", 2, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        addFloor(g, 0, 0, 8, 6);
        float top = 8;
        if (c.degrees > 0) {
            // The run is rise / tan(slope): a rise of 2 takes 3.46 units at 30 degrees and 2 at
            // 45. The box below starts where the ramp ends, so the two meet without a gap.
            top = 8 + c.rise / std::tan(c.degrees * kDegToRad);
            addRamp(g, 8, 0, top, c.rise, 0, 6);
        }
        addBox(g, {(top + 20) / 2, c.rise / 2, 3}, {20 - top, c.rise, 6});
        NavigationService& nav = NavigationService::of(*world);
        ASSERT_TRUE(nav.bake(g));
        SceneObject& o = world->createObject("walker");
        o.setPosition({2, 0, 3});
        auto& agent = o.add<NavMeshAgent>();
        // The destination is accepted even where it can't be reached; only the path's status tells
        // the cases apart. x 18 is over the raised box in each case, as `top` stays below 12.
        ASSERT_TRUE(agent.setDestination({18, c.rise, 3}));
        EXPECT_EQ(agent.pathStatus(),
                  c.reachable ? NavPathStatus::Complete : NavPathStatus::Partial);
        world->destroy(o);
        frames(1);
    }
}

TEST_F(NavBakeTest, ArenaMeshKeepsTheAgentRadiusOffWalls) {
    NavGeometry g;
    addFloor(g, 0, 0, 10, 10);
    addBox(g, {5, 1, 5}, {2, 2, 2});
    NavigationService& nav = NavigationService::of(*world);
    ASSERT_TRUE(nav.bake(g));
    // Two triangles for the floor and twelve for the box's six faces make 14.
    const std::string said = "Navigation: baked " + std::to_string(nav.polygonCount()) +
                             " polygons from 14 triangles in ";
    // rfind from position 0 can only match at the start, so whatever follows "in " is left open.
    EXPECT_EQ(Log::lines().back().rfind(said, 0), 0u) << Log::lines().back();
    Vec3 p;
    // At least the radius off, and at most the radius rounded up to whole cells and one more.
    ASSERT_TRUE(nav.projectToMesh({5, 0, 3.8f}, p)) << "0.2 off the box";
    // The box's near face is at z 4. A radius of 0.5 rounds up to two cells of 0.3, and one more
    // makes 0.9, inside the 1.0 allowed.
    EXPECT_LE(p.z, 3.5f);
    EXPECT_GE(p.z, 3.0f);
    ASSERT_TRUE(nav.projectToMesh({0.1f, 0, 5}, p)) << "by the arena's edge";
    EXPECT_GE(p.x, 0.5f);
    EXPECT_LE(p.x, 1.0f);
    ASSERT_TRUE(nav.projectToMesh({5, 2.5f, 5}, p)) << "above the box: onto the floor beside it";
    // The box's top is at y 2, so a height this close to 0 can only be the floor.
    EXPECT_NEAR(p.y, 0, 0.25f);
    EXPECT_FALSE(nav.projectToMesh({30, 0, 30}, p));
}

}  // namespace
}  // namespace wattle::test
