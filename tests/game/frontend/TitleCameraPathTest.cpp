// The title's drifting camera, all the way round its circle: it keeps clear of every piece of the
// farmyard and of the ground, and nothing stands close in front of it, so the scenery never
// grazes the lens or fills the screen behind the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Primitive.h"
#include "engine/render/Terrain.h"
#include "game/GameWorld.h"
#include "game/frontend/TitleCameraDrift.h"

namespace wattle::test {
namespace {

struct Box {
    std::string name;
    Vec3 lo, hi;
};

// Each shown primitive's world box, from its shape's corners.
std::vector<Box> sceneryBoxes(World& w) {
    std::vector<Box> out;
    for (Primitive* p : w.active<Primitive>()) {
        const SceneObject& o = p->object();
        float hy = p->shape == "capsule" ? 1.0f : 0.5f;
        Box b{o.name(), Vec3{1e9f, 1e9f, 1e9f}, Vec3{-1e9f, -1e9f, -1e9f}};
        for (int i = 0; i < 8; ++i) {
            Vec3 c = o.transformPoint({(i & 1 ? 0.5f : -0.5f) * p->size.x,
                                       (i & 2 ? hy : -hy) * p->size.y,
                                       (i & 4 ? 0.5f : -0.5f) * p->size.z});
            b.lo = {std::min(b.lo.x, c.x), std::min(b.lo.y, c.y), std::min(b.lo.z, c.z)};
            b.hi = {std::max(b.hi.x, c.x), std::max(b.hi.y, c.y), std::max(b.hi.z, c.z)};
        }
        out.push_back(b);
    }
    return out;
}

float distanceTo(const Box& b, Vec3 p) {
    float dx = std::max({b.lo.x - p.x, 0.0f, p.x - b.hi.x});
    float dy = std::max({b.lo.y - p.y, 0.0f, p.y - b.hi.y});
    float dz = std::max({b.lo.z - p.z, 0.0f, p.z - b.hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class TitleCameraPath : public GameWorldTest {};

TEST_F(TitleCameraPath, TheWholeCircleKeepsClearOfTheScenery) {
    world->scenes().loadNow("Title");
    frames(2);
    TitleCameraDrift* drift = world->findComponent<TitleCameraDrift>();
    ASSERT_NE(drift, nullptr);
    Terrain* ground = world->findComponent<Terrain>();
    ASSERT_NE(ground, nullptr);
    std::vector<Box> boxes = sceneryBoxes(*world);
    ASSERT_GT(boxes.size(), 20u) << "the farmyard was not built";
    constexpr float kClearance = 12;  // metres from the lens to anything
    constexpr float kOpenView = 12;   // metres ahead with nothing in the line of sight
    for (int step = 0; step < 360; step += 2) {
        const float a = static_cast<float>(step) * kDegToRad;
        Vec3 eye = drift->center +
                   Vec3{std::sin(a) * drift->radius, drift->height, std::cos(a) * drift->radius};
        Vec3 ahead = (drift->center - eye).normalized();
        SCOPED_TRACE("at " + std::to_string(step) + " degrees");
        EXPECT_GT(eye.y - ground->heightAt(eye.x, eye.z), 3) << "too close to the ground";
        for (const Box& b : boxes) {
            EXPECT_GT(distanceTo(b, eye), kClearance) << b.name << " grazes the camera";
            for (float d = 1; d <= kOpenView; d += 0.5f)
                if (distanceTo(b, eye + ahead * d) < 0.3f) {
                    ADD_FAILURE() << b.name << " stands " << d << " m in front of the camera";
                    break;
                }
        }
    }
}

}  // namespace
}  // namespace wattle::test
