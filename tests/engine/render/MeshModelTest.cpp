// Models from authored vertex data: bounds, normals worked out from the faces (pointing out of a
// closed shape) or taken as given, per-vertex colours, bad data named by field, and how they
// batch: equal data share one batch, other data get their own, a bounding sphere that holds every
// vertex after the object's transform, and a batch that holds its built mesh after the model is
// gone (the frame may still be drawing when the world drops it).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshModel.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

// A corner of the unit cube cut off: four faces, wound counter-clockwise seen from outside.
void tetrahedron(MeshModel& m) {
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.triangles = {0, 1, 3, 0, 3, 2, 0, 2, 1, 1, 2, 3};
}

TEST(MeshModelData, BoundsAndFaceNormalsPointOutOfAClosedShape) {
    MeshModel m;
    tetrahedron(m);
    Vec3 lo, hi;
    ASSERT_TRUE(m.bounds(lo, hi));
    EXPECT_EQ(lo, (Vec3{0, 0, 0}));
    EXPECT_EQ(hi, (Vec3{1, 1, 1}));
    Result<BuiltModel> built = m.buildMesh();
    ASSERT_TRUE(built) << built.error();
    Mesh mesh = built->mesh;
    std::vector<Color> colors = built->colors;
    ASSERT_EQ(mesh.normals.size(), 4u);
    Vec3 centre{0.25f, 0.25f, 0.25f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh.normals[i].length(), 1, 1e-5f) << i;
        EXPECT_GT(dot(mesh.normals[i], mesh.positions[i] - centre), 0) << "vertex " << i;
    }
    // The corner at the origin averages the three axis faces evenly.
    Vec3 n0 = mesh.normals[0];
    EXPECT_NEAR(n0.x, n0.y, 1e-5f);
    EXPECT_NEAR(n0.y, n0.z, 1e-5f);
    EXPECT_LT(n0.x, 0);
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors[2].g, 1);  // white without colours of its own

    // Given normals are kept (made unit length), given colours pass through.
    m.normals = {{0, 2, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    m.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    built = m.buildMesh();
    ASSERT_TRUE(built) << built.error();
    mesh = built->mesh;
    colors = built->colors;
    EXPECT_EQ(mesh.normals[0], (Vec3{0, 1, 0}));
    EXPECT_EQ(colors[2].b, 1);
    EXPECT_EQ(colors[2].r, 0);
}

TEST(MeshModelData, BadDataIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        void (*spoil)(MeshModel&);
        const char* field;
    };
    const Case cases[] = {
        {"no vertices", [](MeshModel& m) { m.vertices.clear(); }, "vertices"},
        {"no triangles", [](MeshModel& m) { m.triangles.clear(); }, "triangles"},
        {"a loose index", [](MeshModel& m) { m.triangles.push_back(0); }, "multiple of 3"},
        {"an index past the end", [](MeshModel& m) { m.triangles[4] = 9; }, "triangles[4] is 9"},
        {"a negative index", [](MeshModel& m) { m.triangles[0] = -1; }, "triangles[0] is -1"},
        {"too few normals",
         [](MeshModel& m) {
             m.normals = {{0, 1, 0}};
         },
         "normals"},
        {"too many colours", [](MeshModel& m) { m.colors.assign(5, Color{}); }, "colors"},
    };
    for (const Case& c : cases) {
        MeshModel m;
        tetrahedron(m);
        c.spoil(m);
        Result<BuiltModel> built = m.buildMesh();
        EXPECT_FALSE(built) << c.what;
        const std::string& error = built.error();
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    }
}

class MeshModelDrawing : public WorldTest {
protected:
    MeshModel& model(const std::string& name, Vec3 at) {
        SceneObject& o = world->createObject(name);
        o.setShown(false);
        o.setPosition(at);
        MeshModel& m = o.add<MeshModel>();
        tetrahedron(m);
        return m;
    }
    Frustum view() const {
        return Frustum(Mat4::perspective(60, 1, 0.1f, 200) * Mat4::view({}, Quat::identity()));
    }
};

TEST_F(MeshModelDrawing, EqualDataShareABatchAndTheSphereHoldsEveryVertex) {
    MeshModel& a = model("rock a", {0, 0, 10});
    MeshModel& b = model("rock b", {2, 0, 10});
    MeshModel& c = model("ledge", {-2, 0, 10});
    c.vertices[3] = {0, 0, 3};
    a.object().setLocalScale({4, 1, 2});
    for (MeshModel* m : {&a, &b, &c}) m->object().setShown(true);
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    ASSERT_EQ(items.size(), 3u);
    for (const DrawItem& it : items) {
        ASSERT_NE(it.source, nullptr);
        for (Vec3 v : it.source->vertices)
            EXPECT_LE(distance(it.model.transformPoint(v), it.centre), it.radius + 1e-4f)
                << it.source->object().name();
    }
    std::vector<DrawBatch> batches;
    buildBatches(items, DrawPass::World, view(), {}, 100, batches);
    ASSERT_EQ(batches.size(), 2u);
    std::size_t shared = batches[0].modelKey == a.contentKey() ? 0 : 1;
    EXPECT_EQ(batches[shared].instances.size(), 2u);
    EXPECT_EQ(batches[1 - shared].modelKey, c.contentKey());
}

TEST_F(MeshModelDrawing, ABatchHoldsItsBuiltMeshOnceBuiltAndAfterTheModelIsGone) {
    MeshModel& a = model("rock a", {0, 0, 10});
    MeshModel& b = model("rock b", {2, 0, 10});
    for (MeshModel* m : {&a, &b}) m->object().setShown(true);
    Result<BuiltModel> built = a.buildMesh();
    ASSERT_TRUE(built) << built.error();
    const Mesh& expected = built->mesh;

    ModelMeshes meshes;
    auto prepare = [&] {
        std::vector<DrawItem> items;
        gatherPrimitives(*world, nullptr, nullptr, items);
        std::vector<DrawBatch> batches;
        buildBatches(items, DrawPass::World, view(), {}, 100, batches);
        meshes.attach(batches);
        meshes.endFrame();
        return batches;
    };
    std::vector<DrawBatch> first = prepare();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_NE(first[0].built, nullptr);
    // Built once: the next frame's batch holds the same mesh.
    EXPECT_EQ(prepare()[0].built, first[0].built);

    world->destroy(a.object());
    world->destroy(b.object());
    frames(2);
    EXPECT_TRUE(prepare().empty());
    const Mesh& kept = first[0].built->mesh;
    ASSERT_EQ(kept.positions.size(), expected.positions.size());
    for (std::size_t i = 0; i < kept.positions.size(); ++i)
        EXPECT_EQ(distance(kept.positions[i], expected.positions[i]), 0.0f) << i;
    EXPECT_EQ(kept.indices, expected.indices);
}

TEST_F(MeshModelDrawing, BadDataIsOneLineAndNotDrawn) {
    Log::clear();
    MeshModel& m = model("broken", {0, 0, 10});
    m.triangles.pop_back();
    m.object().setShown(true);
    EXPECT_EQ(Log::lines(), std::vector<std::string>{
                                "object \"broken\": MeshModel triangles has 11 entries, not a "
                                "multiple of 3; not drawn"});
    std::vector<DrawItem> items;
    gatherPrimitives(*world, nullptr, nullptr, items);
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace wattle::test
