// Gathering a scene's primitives into batches: one batch a mesh and material (nearest first),
// culled by view and distance, see-through objects sorted farthest first, the objects in hand kept
// apart and the player's own body (the topmost object above the camera with the tag the game names)
// out of the shadow pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/render/DetailGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/Primitive.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class DrawList : public WorldTest {
protected:
    SceneObject& prim(const std::string& name, Vec3 at, const std::string& shape,
                      const std::string& material = "plain", SceneObject* parent = nullptr) {
        SceneObject& o = world->createObject(name, parent);
        o.setPosition(at);
        Primitive& p = o.add<Primitive>();
        p.shape = shape;
        p.material = material;
        return o;
    }
    // A camera at the origin looking along +z.
    Frustum view() const {
        return Frustum(Mat4::perspective(60, 1, 0.1f, 200) * Mat4::view({}, Quat::identity()));
    }
    static std::size_t instances(const std::vector<DrawBatch>& batches) {
        std::size_t n = 0;
        for (const DrawBatch& b : batches) n += b.instances.size();
        return n;
    }
};

TEST_F(DrawList, RepeatedMeshesShareOneBatchPerMaterial) {
    for (int i = 0; i < 5; ++i) prim("crate", {float(i), 0, 10}, "box");
    prim("plank", {0, 1, 10}, "box", "wood");
    prim("ball", {1, 1, 10}, "sphere");
    prim("ball2", {2, 1, 10}, "SPHERE");
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    std::vector<DrawBatch> batches;
    buildBatches(items, DrawPass::World, view(), {}, 100, batches);
    ASSERT_EQ(batches.size(), 3u);
    std::map<std::pair<int, MaterialKind>, std::size_t> sizes;
    for (const DrawBatch& b : batches) sizes[{b.mesh, b.material}] = b.instances.size();
    EXPECT_EQ((sizes[{meshIndexOf("box"), MaterialKind::Plain}]), 5u);
    EXPECT_EQ((sizes[{meshIndexOf("box"), MaterialKind::Wood}]), 1u);
    EXPECT_EQ((sizes[{meshIndexOf("sphere"), MaterialKind::Plain}]), 2u);
}

TEST_F(DrawList, ABatchOfTheViewIsDrawnNearestFirst) {
    for (float z : {30.0f, 5.0f, 60.0f, 12.0f}) prim("crate", {0, 0, z}, "box");
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    std::vector<DrawBatch> batches;
    buildBatches(items, DrawPass::World, view(), {}, 100, batches);
    ASSERT_EQ(batches.size(), 1u);
    std::vector<float> order;
    for (const DrawInstance& i : batches[0].instances) order.push_back(i.model[14]);
    EXPECT_EQ(order, (std::vector<float>{5, 12, 30, 60}));
}

TEST_F(DrawList, DropsWhatIsOutOfViewTooFarHiddenOrFadedOut) {
    prim("ahead", {0, 0, 10}, "box");
    prim("behind", {0, 0, -10}, "box");
    prim("far", {0, 0, 150}, "box");
    prim("hidden", {0, 0, 12}, "box").setShown(false);
    prim("faded", {0, 0, 14}, "box").setOpacity(0);
    SceneObject& big = prim("big far", {0, 0, 130}, "box");
    big.get<Primitive>()->size = {80, 1, 80};  // reaches back within the distance
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    std::vector<DrawBatch> batches;
    buildBatches(items, DrawPass::World, view(), {}, 100, batches);
    EXPECT_EQ(instances(batches), 2u);
}

TEST_F(DrawList, SeeThroughItemsComeLastFarthestFirst) {
    prim("solid", {0, 0, 5}, "box");
    for (float z : {8.0f, 20.0f, 12.0f}) {
        SceneObject& o = prim("fading", {0, 0, z}, "box");
        o.setOpacity(0.5f);
    }
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    std::vector<DrawBatch> batches;
    buildBatches(items, DrawPass::World, view(), {}, 100, batches);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_FALSE(batches[0].transparent);
    float last = 1e9f;
    for (std::size_t i = 1; i < batches.size(); ++i) {
        ASSERT_TRUE(batches[i].transparent);
        float z = batches[i].instances[0].model[14];
        EXPECT_LT(z, last);
        last = z;
        EXPECT_FLOAT_EQ(batches[i].instances[0].color[3], 0.5f);
    }
}

TEST_F(DrawList, HandAndBodyGoToTheirOwnPasses) {
    SceneObject& player = world->createObject("Player");
    SceneObject& body = prim("Body", {0, 1, 0}, "capsule", "plain", &player);
    (void)body;
    SceneObject& camera = world->createObject("Camera", &player);
    prim("Gun", {0.2f, 1.4f, 0.4f}, "box", "metal", &camera);
    prim("Turkey", {0, 0.5f, 6}, "sphere", "feathers");
    std::vector<DrawItem> items;
    gatherPrimitives(*world, &camera, &player, items);
    Frustum everything(Mat4::orthographic(50, 50, -50, 50));
    std::vector<DrawBatch> world_, shadow, hand;
    buildBatches(items, DrawPass::World, everything, {}, 100, world_);
    buildBatches(items, DrawPass::Shadow, everything, {}, 100, shadow);
    buildBatches(items, DrawPass::ViewModel, everything, {}, 100, hand);
    EXPECT_EQ(instances(world_), 2u);  // body and turkey
    EXPECT_EQ(instances(shadow), 1u);  // the turkey only
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0].material, MaterialKind::Metal);
}

TEST_F(DrawList, TheViewsOwnerIsTheTopmostObjectWithTheGameTagAboveTheCamera) {
    // Rider (tagged) > Mount (tagged) > Head > Eyes (the camera); Stray is tagged but elsewhere.
    SceneObject& rider = world->createObject("Rider");
    SceneObject& mount = world->createObject("Mount", &rider);
    SceneObject& head = world->createObject("Head", &mount);
    SceneObject& eyes = world->createObject("Eyes", &head);
    SceneObject& lone = world->createObject("Lone");
    world->createObject("Stray").setTag("Hero");
    rider.setTag("Hero");
    mount.setTag("Hero");
    lone.setTag("Hero");
    struct Case {
        const SceneObject* camera;
        std::string tag;
        const SceneObject* owner;
    };
    const Case cases[] = {
        {&eyes, "Hero", &rider},                              // the topmost of two tagged ancestors
        {&head, "Hero", &rider},     {&lone, "Hero", &lone},  // the camera's own object
        {&eyes, "Villain", nullptr}, {&eyes, "", nullptr},    // the game named no owner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera->name() + " / " + c.tag);
        EXPECT_EQ(viewOwner(*c.camera, c.tag), c.owner);
    }
}

TEST_F(DrawList, RoundShapesGetCoarserWithDistanceAndBoxesKeepTheirOnlyMesh) {
    // 500 pixels a unit at distance 1: a unit sphere (radius 0.87) is 43 pixels at 10 units.
    struct Case {
        const char* shape;
        float z;
        int level;
    } cases[] = {{"sphere", 10, 0},
                 {"sphere", 40, 1},
                 {"sphere", 90, 2},
                 {"capsule", 90, 2},
                 {"box", 90, 0}};
    BatchDetail detail;
    detail.pixelsPerUnit = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.z));
        SceneObject& o = prim("thing", {0, 0, c.z}, c.shape);
        std::vector<DrawItem> items;
        gatherPrimitives(*world, nullptr, nullptr, items);
        std::vector<DrawBatch> batches;
        buildBatches(items, DrawPass::World, view(), {}, 100, batches, detail);
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0].detail, c.level);
        world->destroy(o);  // pending: left out from now on
    }
    // The coarser meshes have fewer triangles, and every level of a box is the box.
    int sphere = meshIndexOf("sphere"), box = meshIndexOf("box");
    EXPECT_GT(drawnPrimitive(sphere, 0).triangleCount(), drawnPrimitive(sphere, 1).triangleCount());
    EXPECT_GT(drawnPrimitive(sphere, 1).triangleCount(), drawnPrimitive(sphere, 2).triangleCount());
    EXPECT_EQ(drawnPrimitive(box, 2).triangleCount(), drawnPrimitive(box, 0).triangleCount());
}

TEST_F(DrawList, ShadowCastersAreKeptOnlyWhereTheirShadowCanBeSeen) {
    // The camera at the origin looks along +z; the sun's map covers everything around it.
    Frustum camera = view();
    Frustum sunMap(Mat4::orthographic(100, 100, -100, 100));
    struct Case {
        const char* what;
        Vec3 at;
        float size;
        Vec3 towardsSun;
        bool kept;
    } cases[] = {
        {"in view", {0, 1, 10}, 1, {0, 0.7f, 0.7f}, true},
        // Behind the camera: seen only when the sun is behind it too, throwing the shadow ahead.
        {"behind, sun ahead", {0, 1, -3}, 1, Vec3{0, 0.5f, 1}.normalized(), false},
        {"behind, sun behind", {0, 1, -3}, 1, Vec3{0, 0.5f, -1}.normalized(), true},
        // A tall tower behind the camera throws a long shadow into the view.
        {"tower behind, sun behind", {0, 10, -12}, 20, Vec3{0, 0.5f, -1}.normalized(), true},
        {"under half a texel", {0, 1, 10}, 0.04f, {0, 0.7f, 0.7f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& o = prim("caster", c.at, "sphere");
        o.get<Primitive>()->size = Vec3::one() * c.size;
        std::vector<DrawItem> items;
        gatherPrimitives(*world, nullptr, nullptr, items);
        BatchDetail d;
        d.pixelsPerUnit = 10;  // 10 cm texels
        d.perspective = false;
        d.shadowsSeenBy = &camera;
        d.towardsSun = c.towardsSun.normalized();
        d.groundY = 0;
        std::vector<DrawBatch> batches;
        buildBatches(items, DrawPass::Shadow, sunMap, {}, 200, batches, d);
        EXPECT_EQ(instances(batches), c.kept ? 1u : 0u);
        world->destroy(o);  // pending: left out from now on
    }
}

TEST_F(DrawList, ADetailGroupDrawsThePartsOfTheLevelItsDistanceFromTheCameraPicks) {
    // A model: its body at every level, an eye near only, a tail near and middle, a stand-in far.
    SceneObject& model = world->createObject("Model");
    DetailGroup& group = model.add<DetailGroup>();
    group.distances = {15, 40};
    group.shadowDistance = 30;
    SceneObject& body = prim("Body", {}, "sphere", "plain", &model);
    prim("Eye", {0, 0.5f, 0}, "sphere", "plain", &body).get<Primitive>()->levels = {0};
    prim("Tail", {0, 0, -1}, "wedge", "plain", &body).get<Primitive>()->levels = {0, 1};
    prim("Far Tail", {0, 0, -1.1f}, "box", "plain", &body).get<Primitive>()->levels = {2};
    SceneObject& camera = world->createObject("Camera");
    struct Case {
        float away;
        std::vector<std::string> drawn;
        bool shadow;
    } cases[] = {
        {5, {"Body", "Eye", "Tail"}, true}, {14.9f, {"Body", "Eye", "Tail"}, true},
        {15, {"Body", "Tail"}, true},       {35, {"Body", "Tail"}, false},
        {40, {"Body", "Far Tail"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        camera.setPosition({0, 0, c.away});
        std::vector<DrawItem> items;
        gatherPrimitives(*world, &camera, nullptr, items);
        std::vector<std::string> drawn;
        for (const DrawItem& it : items) {
            for (Primitive* p : world->active<Primitive>())
                if (p->object().position() == it.centre)
                    drawn.push_back(p->object().name());
            EXPECT_EQ(it.castsShadow, c.shadow);
        }
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::string> want = c.drawn;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(drawn, want);
    }
    // Without a camera (the headless checks) the group is drawn at full detail.
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(DrawList, DetailDistancesOutOfOrderAreALogLineAndFullDetail) {
    SceneObject& o = world->createObject("Odd");
    o.setShown(false);
    o.add<DetailGroup>().distances = {40, 15};
    o.setShown(true);
    EXPECT_EQ(o.get<DetailGroup>()->levelAt(100), 0);
    bool logged = false;
    for (const std::string& line : Log::lines())
        logged |= line.find("\"Odd\": DetailGroup distances must be positive and ascending") !=
                  std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(DrawList, UnknownMaterialsAreDrawnPlainWithALogLine) {
    // Set up while hidden, so the creation step sees the authored name.
    SceneObject& o = world->createObject("Odd");
    o.setShown(false);
    o.add<Primitive>().material = "marble";
    o.setShown(true);
    EXPECT_EQ(o.get<Primitive>()->material, "plain");
    bool logged = false;
    for (const std::string& line : Log::lines())
        logged |= line.find("\"Odd\": Primitive material \"marble\" is not one of plain") !=
                  std::string::npos;
    EXPECT_TRUE(logged);
    MaterialKind k{};
    EXPECT_TRUE(materialByName("Feathers", k));
    EXPECT_EQ(k, MaterialKind::Feathers);
}

}  // namespace
}  // namespace wattle::test
