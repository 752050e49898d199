// Colliders, bodies and controllers bound from a scene file, and what their fields do.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace wattle::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads the "PhysicsColliders" scene before each test and checks it in three ways: as bound
// fields, as the geometry that rays and overlaps meet, and through a mesh that is rejected and
// then repaired. Objects are found by name and the scene's numbers are repeated here, so a change
// to the scene file has to be matched in these checks.
class SceneColliders : public PhysicsTest {
protected:
    void SetUp() override { world->scenes().loadNow("PhysicsColliders"); }
    // The name must exist in the scene. ASSERT_NE can't be used in a function that returns a
    // value, so the check only adds the name to the failure output.
    SceneObject& find(const char* name) {
        SceneObject* o = world->find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(SceneColliders, FieldsBindByName) {
    auto* zone = find("WoodZone").get<BoxCollider>();
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->center, Vec3(0, 0.5f, 0));
    EXPECT_EQ(zone->size, Vec3(3, 3, 3));
    auto* rb = find("Grenade").get<RigidBody>();
    EXPECT_FLOAT_EQ(rb->mass, 0.4f);
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_FLOAT_EQ(rb->angularDrag, 1);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->continuousCollision);
    EXPECT_FLOAT_EQ(find("Grenade").get<SphereCollider>()->radius, 0.25f);
    auto* capsule = find("Turkey").get<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);
    EXPECT_TRUE(find("Turkey").get<RigidBody>()->isKinematic);
    auto* cc = find("Turkey").get<CharacterController>();
    EXPECT_FLOAT_EQ(cc->radius, 0.3f);
    EXPECT_FLOAT_EQ(cc->height, 1.2f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 50);
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
    EXPECT_EQ(cc->center, Vec3(0, 0.1f, 0));
    auto* pad = find("Pad").get<MeshCollider>();
    EXPECT_EQ(pad->vertices().size(), 4u);
    EXPECT_THAT(pad->triangles(), ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_EQ(find("Ramp").get<MeshCollider>()->shape, "wedge");
}

TEST_F(SceneColliders, TheBoundShapesStandWhereTheFieldsPutThem) {
    // The wedge, scaled 2 x 1 x 2 around (5, 0.5, 0), rises from z = -1 to z = 1 over y 0..1.
    auto ramp = physics().raycast({5, 5, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(ramp.has_value());
    EXPECT_EQ(ramp->object().name(), "Ramp");
    // The ray comes down at z = 0.5, which is 1.5 of the way along a run of 2, so the height is
    // 1.5 / 2 = 0.75.
    EXPECT_NEAR(ramp->point.y, 0.75f, 1e-3);
    // A rise of 1 over a run of 2 gives the normal (0, 2, -1) / sqrt(5), about (0, 0.894, -0.447).
    EXPECT_GT(ramp->normal.y, 0.85f);
    EXPECT_LT(ramp->normal.z, -0.4f);
    auto pad = physics().raycast({-5.5f, 1, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(pad.has_value());
    EXPECT_EQ(pad->object().name(), "Pad");
    EXPECT_NEAR(pad->distance, 0.5f, 1e-4);
    // The trigger's centre lifts its box: y 0..3 rather than -0.5..2.5 around the object at 1.
    EXPECT_EQ(physics().overlapSphere({0, 2.8f, 8}, 0.1f).size(), 1u);
    // This sphere reaches down to 3.2, above the box's top at 3. The one at 2.8 reaches down to
    // 2.7, which a box ending at 2.5 would not meet.
    EXPECT_TRUE(physics().overlapSphere({0, 3.3f, 8}, 0.1f).empty());
    // The capsule lies along z: 1.5 long, so it reaches z = -6 +- 0.75.
    auto side = physics().raycast({8, 1.2f, -3}, {0, 0, -1});
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->object().name(), "Turkey");
    EXPECT_NEAR(side->point.z, -5.25f, 0.02f);
}

// A mesh collider changed during play stands in its new form from the next step: a shape by
// name, explicit triangles in its place, and the shape again once they are taken away.
TEST_F(SceneColliders, AChangedMeshIsRebuiltAtTheNextStep) {
    auto* ramp = find("Ramp").get<MeshCollider>();
    // The ramp's object stands at y 0.5 with a scale of 2 x 1 x 2; a quad at its own height.
    const std::vector<Vec3> quad{
        {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    const struct {
        const char* change;
        std::function<void()> apply;
        float top;
    } cases[] = {
        {"as loaded: the wedge", [] {}, 0.75f},
        {"shape box", [&] { ramp->shape = "box"; }, 1.0f},
        {"explicit quad",
         [&] {
             ramp->setMesh(quad, {0, 1, 2, 0, 2, 3});
         },
         0.5f},
        {"quad taken away", [&] { ramp->setMesh({}, {}); }, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        steps(1);
        auto hit = physics().raycast({5, 5, 0.5f}, {0, -1, 0});
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object().name(), "Ramp");
        EXPECT_NEAR(hit->point.y, c.top, 1e-3);
    }
}

TEST_F(SceneColliders, ABadMeshIsNamedInTheLogAndLeftOut) {
    steps(1);
    EXPECT_TRUE(
        Log::contains("MeshCollider on 'Broken': triangles[2] is 3, but there are 3 "
                      "vertices; the collider is left out"))
        << ::testing::PrintToString(Log::lines());
    EXPECT_FALSE(physics().raycast({20.2f, 1, 20.2f}, {0, -1, 0}, 2).has_value());
    // Fixed, it takes part at the next step.
    auto* mesh = find("Broken").get<MeshCollider>();
    mesh->setMesh(mesh->vertices(), {0, 2, 1});
    steps(1);
    auto hit = physics().raycast({20.2f, 1, 20.2f}, {0, -1, 0}, 2);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object().name(), "Broken");
}

}  // namespace
}  // namespace wattle::test
