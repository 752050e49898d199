// The terrain's ground: the heights physics gets are the heights drawn, the middle stays flat
// for the markers, authored samples are used as given, and grass follows the ground.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Terrain.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class TerrainTest : public WorldTest {
protected:
    Terrain& make(const std::function<void(Terrain&)>& setup) {
        SceneObject& o = world->createObject("Ground");
        o.setShown(false);
        Terrain& t = o.add<Terrain>();
        setup(t);
        o.setShown(true);
        return t;
    }
};

TEST_F(TerrainTest, TrianglesFaceUpAndCarryTheHeightsThatHeightAtReports) {
    Terrain& t = make([](Terrain& t) {
        t.size = {40, 5, 30};
        t.resolution = 9;
        t.flatSize = 8;
    });
    std::vector<Vec3> v;
    std::vector<int> idx;
    t.triangles(v, idx);
    ASSERT_EQ(v.size(), 81u);
    ASSERT_EQ(idx.size(), 8u * 8u * 6u);
    float highest = 0;
    for (std::size_t k = 0; k < idx.size(); k += 3) {
        Vec3 a = v[idx[k]], b = v[idx[k + 1]], c = v[idx[k + 2]];
        EXPECT_GT(cross(b - a, c - a).y, 0) << "triangle " << k / 3 << " faces down";
        // Inside each triangle heightAt matches the plane through its corners.
        Vec3 centre = (a + b + c) / 3;
        EXPECT_NEAR(t.heightAt(centre.x, centre.z), centre.y, 1e-4f);
        highest = std::max({highest, a.y, b.y, c.y});
    }
    EXPECT_GT(highest, 0.5f);  // the hills are there
    EXPECT_LE(highest, 5.0f);
    // The flat middle, where markers stand, is at height 0.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{7.9f, 0, -7.9f}, Vec3{-5, 0, 3}})
        EXPECT_FLOAT_EQ(t.heightAt(p.x, p.z), 0) << p.x << "," << p.z;
    EXPECT_EQ(t.buildMesh().triangleCount(), idx.size() / 3);
}

TEST_F(TerrainTest, AuthoredSamplesWinAndAWrongCountFallsBackWithALogLine) {
    Terrain& given = make([](Terrain& t) {
        t.size = {10, 4, 10};
        t.resolution = 2;
        t.heights = {0, 0.5f, 0.25f, 1};
    });
    EXPECT_FLOAT_EQ(given.sampleHeight(1, 0), 2);  // 0.5 of 4 units
    EXPECT_FLOAT_EQ(given.sampleHeight(1, 1), 4);
    EXPECT_FLOAT_EQ(given.heightAt(5, -5), 2);  // the +x, -z corner

    Terrain& wrong = make([](Terrain& t) {
        t.resolution = 3;
        t.heights = {1, 1};
    });
    EXPECT_FLOAT_EQ(wrong.heightAt(0, 0), 0);  // the recipe's flat middle
    bool logged = false;
    for (const std::string& line : Log::lines())
        logged |=
            line.find("Terrain heights has 2 values, resolution 3 needs 9") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TerrainTest, GrassStandsOnTheGroundAndFollowsTheDensity) {
    Terrain& dense = make([](Terrain& t) {
        t.size = {30, 6, 30};
        t.flatSize = 5;
        t.grassDensity = 2;
    });
    auto clumps = dense.grassClumps();
    ASSERT_FALSE(clumps.empty());
    for (const GrassClump& g : clumps) {
        ASSERT_NEAR(g.position.y, dense.heightAt(g.position.x, g.position.z), 1e-4f);
        ASSERT_LE(std::abs(g.position.x), 15.0f);
    }
    Terrain& sparse = make([](Terrain& t) {
        t.size = {30, 6, 30};
        t.flatSize = 5;
        t.grassDensity = 0.5f;
    });
    EXPECT_LT(sparse.grassClumps().size() * 2, clumps.size());
    sparse.grassDensity = 0;
    EXPECT_TRUE(sparse.grassClumps().empty());
}

}  // namespace
}  // namespace wattle::test
