// Sphere overlaps, rays and sphere casts: what they find, in what order, and what they pass by.
#include <gmock/gmock.h>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"

namespace wattle::test {
namespace {

using ::testing::ElementsAre;

class Queries : public PhysicsTest {
protected:
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->object().name());
        return out;
    }
};

// The grenade's rings: turkeys at 3, 7 and 12 units from the blast, queried at 5, 10 and 50.
TEST_F(Queries, OverlapSphereFindsWhatReachesIntoItInCreationOrder) {
    // Made farthest first, so creation order differs from distance order.
    ball("Far", {12, 0, 0}, 0.5f);
    ball("Mid", {0, 0, -7}, 0.5f);
    SceneObject& nearBy = ball("Near", {0, 3, 0}, 0.5f);
    body(nearBy, 1, false);
    SceneObject& zone = box("Zone", {0, 0, 2}, {1, 1, 1});
    zone.get<BoxCollider>()->isTrigger = true;
    Vec3 blast{0, 0, 0};
    EXPECT_THAT(names(physics().overlapSphere(blast, 5, PhysicsWorld::Triggers::Ignore)),
                ElementsAre("Near"));
    EXPECT_THAT(names(physics().overlapSphere(blast, 10, PhysicsWorld::Triggers::Ignore)),
                ElementsAre("Mid", "Near"));
    EXPECT_THAT(names(physics().overlapSphere(blast, 50)),
                ElementsAre("Far", "Mid", "Near", "Zone"));
    // A ball 12 away with radius 0.5 reaches 11.5: a sphere of 11.4 misses it, 11.6 touches it.
    EXPECT_EQ(physics().overlapSphere(blast, 11.4f, PhysicsWorld::Triggers::Ignore).size(), 2u);
    EXPECT_EQ(physics().overlapSphere(blast, 11.6f, PhysicsWorld::Triggers::Ignore).size(), 3u);
}

TEST_F(Queries, OverlapSphereNamesEachChildOfACompoundBodyAndSkipsHiddenOnes) {
    SceneObject& turkey = world->createObject("Turkey");
    body(turkey, 1, false);
    SceneObject& a = ball("BodyPart", {}, 0.5f);
    a.setParent(&turkey, false);
    SceneObject& b = ball("HeadPart", {}, 0.3f);
    b.setParent(&turkey, false);
    b.setLocalPosition({0, 1, 0});
    SceneObject& gone = ball("Hidden", {0, 0.5f, 0}, 0.5f);
    gone.setShown(false);
    auto found = physics().overlapSphere({0, 0.5f, 0}, 1);
    EXPECT_THAT(names(found), ElementsAre("BodyPart", "HeadPart"));
    for (Collider* c : found) EXPECT_EQ(c->attachedRigidBody(), turkey.get<RigidBody>());
}

TEST_F(Queries, ARayStopsAtTheWallAndPassesTriggersAndWhatItStartsIn) {
    box("Wall", {10, 0, 0}, {0.5f, 4, 4});
    SceneObject& zone = box("Zone", {5, 0, 0}, {2, 2, 2});
    zone.get<BoxCollider>()->isTrigger = true;
    ball("Behind", {15, 0, 0}, 1);
    // The ray starts inside the shooter's own capsule, which it must not strike.
    SceneObject& shooter = world->createObject("Shooter");
    shooter.add<CapsuleCollider>();

    auto hit = physics().raycast({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object().name(), "Wall");
    EXPECT_NEAR(hit->distance, 9.75f, 1e-3);
    EXPECT_NEAR(hit->point.x, 9.75f, 1e-3);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4);
    EXPECT_EQ(hit->rigidBody(), nullptr);

    EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 9).has_value()) << "short of the wall";
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {-1, 0, 0}, 100).has_value());
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, 100).has_value()) << "no direction";
}

TEST_F(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
    floor();
    box("Crate", {0, 0.5f, 6}, {1, 1, 1});
    // From a body's middle, straight down, ignoring the floor the sphere does not yet touch.
    auto down = physics().sphereCast({0, 1, 0}, 0.5f, {0, -1, 0}, 2);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->object().name(), "Floor");
    EXPECT_NEAR(down->distance, 0.5f, 0.01f);
    EXPECT_NEAR(down->normal.y, 1, 1e-3);
    // Along the ground: the floor it starts in contact with is not struck, the crate is.
    auto ahead = physics().sphereCast({0, 0.5f, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_TRUE(ahead.has_value());
    EXPECT_EQ(ahead->object().name(), "Crate");
    EXPECT_NEAR(ahead->distance, 5, 0.01f);
}

// Shapes follow their object's world scale, through the parent chain.
TEST_F(Queries, CollidersFollowTheWorldScaleOfTheirObjects) {
    SceneObject& parent = world->createObject("Parent");
    parent.setLocalScale({4, 4, 4});
    SceneObject& ballObject = ball("Ball", {}, 0.5f);
    ballObject.setParent(&parent, false);
    ballObject.setLocalPosition({0, 0, 5});  // 20 units out once scaled
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 18, 1e-2) << "radius 0.5 x 4, centre at 20";

    // Changing the scale later changes the shape at the next step.
    parent.setLocalScale({2, 2, 2});
    steps(1);
    hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9, 1e-2);
}

}  // namespace
}  // namespace wattle::test
