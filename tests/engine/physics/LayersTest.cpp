// Collision layers: query masks, pairs that ignore each other, triggers and controller sweeps
// on ignored layers, and layer names in scene files.
#include <gmock/gmock.h>

#include "PhysicsScene.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"

namespace wattle::test {
namespace {

// Checks collision layers from both sides: masks narrow what rays, sphere casts, overlaps and
// controller sweeps look for, while ignored pairs stop contacts, triggers and blocking between two
// layers. The constructor registers four names in the world's layer table, and on() then puts a
// collider on a layer by name. A name has to be in the table before a mask, a pair or a scene file
// uses it. Pair changes go to that same table, so they also reach objects already placed.
class Layers : public PhysicsTest {
protected:
    // This runs before SetUp and already dereferences world, so the base class has to have made
    // the world by the end of its own constructor.
    Layers() {
        for (const char* n : {"Enemy", "Ghost", "Wall", "Glass"}) layers().add(n);
    }
    CollisionLayers& layers() { return physics().layers(); }
    // The object must already have a collider, as those from box, ball and floor do. Returning it
    // lets the call wrap its creation in one expression.
    SceneObject& on(SceneObject& o, const char* layer) {
        o.get<Collider>()->layer = layer;
        return o;
    }
};

TEST_F(Layers, QueriesSeeOnlyTheLayersOfTheirMask) {
    // Along +x: an enemy at 3, a wall at 6.
    on(box("Turkey", {3, 0, 0}, {1, 1, 1}), "Enemy");
    on(box("Barrier", {6, 0, 0}, {1, 1, 1}), "Wall");
    struct Case {
        const char* name;
        LayerMask mask;
        const char* struck;  // null: nothing
    };
    const Case cases[] = {
        {"every layer", PhysicsWorld::kAllLayers, "Turkey"},
        {"walls only", layers().mask({"Wall"}), "Barrier"},
        {"enemies and walls", layers().mask({"Enemy", "Wall"}), "Turkey"},
        {"neither", layers().mask({"Default", "Ghost"}), nullptr},
    };
    for (const Case& c : cases) {
        for (float radius : {0.0f, 0.2f}) {
            // Radius 0 stands for the plain ray, so each mask is tried with both kinds of query.
            // The near faces are at x = 2.5 and 5.5, both within the reach of 20, so the mask
            // alone decides which is struck.
            auto hit = radius > 0 ? physics().sphereCast({0, 0, 0}, radius, {1, 0, 0}, 20, c.mask)
                                  : physics().raycast({0, 0, 0}, {1, 0, 0}, 20, c.mask);
            SCOPED_TRACE(std::string(c.name) + (radius > 0 ? ", sphere" : ", ray"));
            if (!c.struck) {
                EXPECT_FALSE(hit.has_value());
                continue;
            }
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->object().name(), c.struck);
        }
    }
}

TEST_F(Layers, OverlapSphereKeepsToItsMaskOnEveryChildOfABody) {
    // One body with a child on another layer: the mask picks colliders, not bodies.
    SceneObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
    body(crate, 1, false);
    SceneObject& lid = on(box("Lid", {0, 0.75f, 0}, {1, 0.5f, 1}), "Ghost");
    lid.setParent(&crate);
    on(box("Turkey", {1, 0, 0}, {1, 1, 1}), "Enemy");
    auto names = [&](LayerMask mask) {
        std::vector<std::string> out;
        for (Collider* c :
             physics().overlapSphere({0.5f, 0.5f, 0}, 1, PhysicsWorld::Triggers::Include, mask))
            out.push_back(c->object().name());
        return out;
    };
    using ::testing::ElementsAre;
    EXPECT_THAT(names(PhysicsWorld::kAllLayers), ElementsAre("Crate", "Lid", "Turkey"));
    EXPECT_THAT(names(layers().mask({"Ghost", "Enemy"})), ElementsAre("Lid", "Turkey"));
    EXPECT_THAT(names(layers().mask({"Default"})), ElementsAre("Crate"));
    // A mask of 0 has no layer's bit set, so no collider can match it.
    EXPECT_TRUE(names(0).empty());
}

TEST_F(Layers, IgnoredPairsPassThroughWhileOthersCollide) {
    layers().ignore("Ghost", "Wall");
    on(floor(), "Wall");
    SceneObject& ghost = on(ball("GhostBall", {0, 2, 0}, 0.5f), "Ghost");
    // The balls at x = 0, 5 and later 10 are all over the slab, which reaches 20 to each side, so
    // one that falls does so because of its layer and not by missing the floor.
    SceneObject& solid = on(ball("EnemyBall", {5, 2, 0}, 0.5f), "Enemy");
    body(ghost);
    body(solid);
    steps(100);
    EXPECT_LT(ghost.position().y, -2) << "fell through the floor it ignores";
    EXPECT_NEAR(solid.position().y, 0.5f, 0.05f) << "rests on the floor";

    // A pair told to ignore each other while touching parts at the next step; so does a body
    // whose layer changes.
    SceneObject& later = on(ball("LaterBall", {10, 0.5f, 0}, 0.5f), "Enemy");
    body(later);
    steps(20);
    ASSERT_NEAR(later.position().y, 0.5f, 0.05f);
    // Both enemy balls are resting on the slab at this point, so their fall shows that a contact
    // already made is given up too.
    layers().ignore("Enemy", "Wall");
    steps(60);
    EXPECT_LT(solid.position().y, -1);
    EXPECT_LT(later.position().y, -1);
}

TEST_F(Layers, ATriggerOnAnIgnoredLayerReportsNothing) {
    layers().add("Detection");
    // This leaves Enemy as the one layer Detection meets; Default, and Detection itself, are
    // ignored as well.
    layers().ignoreAllBut("Detection", {"Enemy"});
    SceneObject& zone = on(box("Zone", {0, 0, 0}, {4, 4, 4}), "Detection");
    zone.get<Collider>()->isTrigger = true;
    auto& probe = zone.add<PhysicsProbe>();
    // All three balls start inside the zone, which reaches 2 to each side, so only their layers
    // set them apart.
    for (auto [name, layer, x] : {std::tuple{"Seen", "Enemy", -1.0f},
                                  {"Unseen", "Ghost", 1.0f},
                                  {"Plain", "Default", 0.0f}}) {
        SceneObject& o = on(ball(name, {x, 0, 0}, 0.3f), layer);
        body(o, 1, false);
    }
    steps(3);
    EXPECT_THAT(probe.events, ::testing::ElementsAre("enter Seen"));
}

// Moving trigger volumes that overlap one another on a layer that ignores itself: each still
// sees what its layer meets come and go, and none of them reports another.
TEST_F(Layers, MovingTriggersThatIgnoreEachOtherSeeWhatTheyMeet) {
    layers().add("Detection");
    layers().ignoreAllBut("Detection", {"Enemy"});
    on(ball("Seen", {20, 0, 0}, 0.3f), "Enemy");
    on(ball("Unseen", {20, 0, 0}, 0.3f), "Ghost");
    std::vector<std::pair<SceneObject*, PhysicsProbe*>> zones;
    for (int i = 0; i < 3; ++i) {
        SceneObject& zone = on(ball("Zone" + std::to_string(i), {float(i), 0, 0}, 2), "Detection");
        zone.get<Collider>()->isTrigger = true;
        body(zone, 1, false).isKinematic = true;
        zones.emplace_back(&zone, &zone.add<PhysicsProbe>());
    }
    steps(2);
    // The zones go from x = 0, 1, 2 to 20, 21, 22 and back. At the far end they are at most 2 from
    // the balls at 20, within the combined radii of 2.3, so each one enters and later leaves. They
    // stay 1 apart and overlap one another throughout.
    for (float shift : {20.0f, -20.0f}) {
        for (auto [zone, probe] : zones) zone->setPosition(zone->position() + Vec3{shift, 0, 0});
        steps(2);
    }
    for (auto [zone, probe] : zones)
        EXPECT_THAT(probe->events, ::testing::ElementsAre("enter Seen", "leave Seen"))
            << zone->name();
}

TEST_F(Layers, AControllerIsBlockedOnlyByLayersItSweepsAndMeets) {
    layers().ignore("Ghost", "Glass");
    floor();
    on(box("Pane", {0, 1, 3}, {10, 2, 0.2f}), "Glass");
    struct Case {
        const char* name;
        const char* layer;
        bool sweepsGlass;
        bool blocked;
    };
    // Glass blocks a controller only if the sweep mask includes it and the controller's own layer
    // meets it. The second case fails the first condition, the third case the second.
    const Case cases[] = {
        {"plain", "Default", true, true},
        {"glass left out of its sweeps", "Default", false, false},
        {"on a layer ignoring glass", "Ghost", true, false},
    };
    float x = -4;
    for (const Case& c : cases) {
        CharacterController& cc = controller(c.name, {x, 1.1f, 0});
        // Starting at x = -4, 0 and 4 keeps the controllers apart, yet all of them face the pane,
        // which spans -5 to 5.
        x += 4;
        cc.layer = c.layer;
        if (!c.sweepsGlass)
            cc.sweepMask = layers().mask({"Default"});
        steps(1);
        // Thirty moves of 0.2 would take an unhindered controller to z = 6. The pane's near face
        // is at 2.9, so a blocked one is expected to stay short of 2.5.
        for (int i = 0; i < 30; ++i) cc.move({0, -0.01f, 0.2f});
        EXPECT_EQ(cc.object().position().z < 2.5f, c.blocked) << c.name;
    }
}

TEST_F(Layers, AnUnknownLayerInASceneFileIsAContentError) {
    const char* text =
        R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider", "layer": "Wal"}]}]})";
    try {
        buildSceneFile(*world, world->scenes(), "level.json", text);
        // Reached only when nothing was thrown; FAIL then returns from the test and skips the
        // rest.
        FAIL() << "built";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "level.json");
        EXPECT_EQ(e.objectPath(), "Wall");
        EXPECT_EQ(e.field(), "BoxCollider.layer");
        EXPECT_THAT(e.what(), ::testing::HasSubstr("unknown collision layer \"Wal\""));
    }
    // The wrong layer name sits on a component of "Wall", so an empty world shows that a failed
    // build leaves not even the object behind.
    EXPECT_TRUE(world->objects().empty());
    auto built = buildSceneFile(
        *world, world->scenes(), "level.json",
        R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider", "layer": "Wall"}]}]})");
    EXPECT_NE(built, nullptr);
}

TEST_F(Layers, MasksAndPairsByName) {
    EXPECT_EQ(layers().find("Default"), CollisionLayers::kDefault);
    EXPECT_EQ(layers().add("Enemy"), layers().find("Enemy")) << "adding twice keeps one layer";
    EXPECT_EQ(layers().mask({"Default", "Wall"}),
              CollisionLayers::bit(0) | CollisionLayers::bit(layers().find("Wall")));
    // One unknown name is enough to throw, even next to a known one.
    EXPECT_THROW(layers().mask({"Enemy", "Nope"}), std::invalid_argument);
    EXPECT_THROW(layers().ignore("Nope", "Enemy"), std::invalid_argument);
    layers().ignoreAllBut("Glass", {"Enemy"});
    for (const std::string& other : layers().names())
        EXPECT_EQ(layers().collides(layers().find("Glass"), layers().find(other)), other == "Enemy")
            << other;
    // Adding a known name doesn't grow the table, so each pass needs a fresh one, which the
    // current size provides. The loop ends with the table exactly full, and the next add has to
    // throw.
    while (layers().names().size() < CollisionLayers::kMaxLayers)
        layers().add("L" + std::to_string(layers().names().size()));
    EXPECT_THROW(layers().add("OneTooMany"), std::invalid_argument);
}

}  // namespace
}  // namespace wattle::test
