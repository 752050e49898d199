// Where the objects in hand cover the picture: what lies below the camera, through the in-hand
// view (not the world's, and drawn smaller towards the corner where the camera asks), on the side
// of the screen it is on, clipped at the eye, and authored models as well as primitives.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InHandSilhouette.h"
#include "engine/render/MeshModel.h"
#include "engine/render/Primitive.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

constexpr int kW = 320, kH = 180;
constexpr float kCell = 2;

class InHand : public WorldTest {
protected:
    InHand() {
        SceneObject& eye = world->createObject("Eye");
        camera = &eye.add<Camera>();
        frames(1);
    }
    SceneObject& box(const char* name, Vec3 at, Vec3 size, SceneObject* parent) {
        SceneObject& o = world->createObject(name, parent);
        o.setPosition(at);
        Primitive& p = o.add<Primitive>();
        p.shape = "box";
        p.size = size;
        return o;
    }
    InHandSilhouette silhouette() {
        frames(1);
        return inHandSilhouette(*world, kW, kH, kCell);
    }
    // Covered cells left and right of the screen's middle.
    static std::pair<int, int> sides(const InHandSilhouette& s) {
        return {s.coveredIn(0, 0, kW / 2.0f - 1, kH), s.coveredIn(kW / 2.0f + 1, 0, kW, kH)};
    }
    // Columns the silhouette spans along the middle row.
    static int widthAcross(const InHandSilhouette& s) {
        int n = 0;
        for (int c = 0; c < s.columns; ++c) n += s.at(c, s.rows / 2) ? 1 : 0;
        return n;
    }
    Camera* camera = nullptr;
};

TEST_F(InHand, OnlyWhatIsBelowTheCameraOnItsOwnSideOfTheScreen) {
    box("Crate", {0, 0, 3}, {1, 1, 1}, nullptr);  // in the world, not in hand
    EXPECT_EQ(silhouette().coveredCount(), 0);
    SceneObject& gun = box("Gun", {0.4f, 0, 1.5f}, {0.2f, 0.2f, 0.2f}, &camera->object());
    InHandSilhouette s = silhouette();
    auto [left, right] = sides(s);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);
    EXPECT_EQ(s.coveredIn(0, 0, kW, kH / 2.0f - 1), s.coveredIn(0, kH / 2.0f + 1, kW, kH))
        << "level with the eye, as much above the middle as below";
    gun.setLocalPosition({-0.4f, 0.3f, 1.5f});
    s = silhouette();
    std::tie(left, right) = sides(s);
    EXPECT_GT(left, 20);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(s.coveredIn(0, kH / 2.0f + 1, kW, kH), 0) << "raised, nothing below the middle";
}

TEST_F(InHand, ARoundControlCountsOnlyWhatLiesInItsCircle) {
    box("Gun", {0, 0, 1.5f}, {0.2f, 0.2f, 0.2f}, &camera->object());
    InHandSilhouette s = silhouette();
    float x0 = kW, y0 = kH;  // the silhouette's top left
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns; ++c)
            if (s.at(c, r)) {
                x0 = std::min(x0, static_cast<float>(c) * kCell);
                y0 = std::min(y0, static_cast<float>(r) * kCell);
            }
    ASSERT_LT(x0, kW);
    // A square over the gun's top left corner by 6 pixels either way: its own corner covers the
    // gun's, its circle keeps clear.
    const float side = 40, x = x0 + 6 - side, y = y0 + 6 - side;
    EXPECT_GT(s.coveredIn(x, y, side, side), 0);
    EXPECT_EQ(s.coveredIn(x, y, side, side, true), 0);
    EXPECT_GT(s.coveredIn(x0 - 10, y0 - 10, 40, 40, true), 0);
}

TEST_F(InHand, ThroughTheInHandFieldOfView) {
    box("Gun", {0, 0, 2}, {0.4f, 0.4f, 0.1f}, &camera->object());
    camera->viewModelFieldOfView = 40;
    int narrow = widthAcross(silhouette());
    camera->fieldOfView = 100;  // the world's view plays no part
    EXPECT_EQ(widthAcross(silhouette()), narrow);
    camera->viewModelFieldOfView = 80;
    int wide = widthAcross(silhouette());
    EXPECT_GT(narrow, wide * 2) << "a wider view in hand draws the gun smaller";
    EXPECT_GT(wide, 0);
}

TEST_F(InHand, DrawnSmallerTowardsTheBottomRightCorner) {
    box("Gun", {0, 0, 2}, {0.4f, 0.4f, 0.1f}, &camera->object());
    const InHandSilhouette whole = silhouette();
    camera->viewModelScale = 0.5f;
    const InHandSilhouette half = silhouette();
    EXPECT_NEAR(half.coveredCount(), whole.coveredCount() / 4.0, whole.coveredCount() * 0.05);
    // Straight ahead it sat in the middle; now in the middle of the bottom right quarter.
    EXPECT_GT(whole.coveredIn(kW / 2.0f - 2, kH / 2.0f - 2, 4, 4), 0);
    EXPECT_EQ(half.coveredIn(kW / 2.0f - 2, kH / 2.0f - 2, 4, 4), 0);
    EXPECT_GT(half.coveredIn(kW * 0.75f - 2, kH * 0.75f - 2, 4, 4), 0);
    EXPECT_EQ(half.coveredIn(0, 0, kW / 2.0f, kH), 0);
    EXPECT_EQ(half.coveredIn(0, 0, kW, kH / 2.0f), 0);
}

TEST_F(InHand, APartReachingBehindTheEyeIsCutAtTheEye) {
    // A rod from behind the eye to ahead of it, right of the line of sight: only its part in
    // front shows, on the right; projected whole, the corners behind would land on the left.
    box("Rod", {0.3f, -0.2f, 0}, {0.05f, 0.05f, 4}, &camera->object());
    InHandSilhouette s = silhouette();
    auto [left, right] = sides(s);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);
}

TEST_F(InHand, AuthoredModelsCountToo) {
    SceneObject& hand = world->createObject("Glove", &camera->object());
    hand.setShown(false);
    hand.setLocalPosition({0, 0, 1});
    MeshModel& m = hand.add<MeshModel>();
    m.vertices = {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0, 0.2f, 0}};
    m.triangles = {0, 1, 2};
    hand.setShown(true);
    InHandSilhouette s = silhouette();
    EXPECT_GT(s.coveredCount(), 50);
    EXPECT_GT(s.coveredIn(kW / 2.0f - 4, kH / 2.0f - 4, 8, 8), 0) << "the middle is covered";
    EXPECT_EQ(s.coveredIn(0, 0, kW, 20), 0) << "the top is not";
}

}  // namespace
}  // namespace wattle::test
