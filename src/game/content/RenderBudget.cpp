/*
 * Estimates how many triangles and draw calls the heaviest frame of a level takes, without drawing
 * anything. It gathers the world's primitives once, then turns the camera through evenly spaced
 * headings and has the draw list builder cull and batch them for the world pass and, when the sun
 * is up, for the shadow pass. Terrain is added whole to each heading. The level must already be
 * started, because objects count where they stand when the estimate is made.
 */
#include "game/content/RenderBudget.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/mesh/Primitives.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshModel.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Terrain.h"

namespace wattle {

namespace {
// The quality level whose draw distance, render scale and shadow map size the estimate uses.
constexpr int kDefaultQuality = 2;
constexpr float kShadowRange = 45;  // units of the view the renderer's shadow map covers
constexpr float kAspect = 16.0f / 9;
constexpr int kHeadings = 8;

constexpr float kReferenceHeight = 720;  // pixels: the window the estimate looks through

// The count is remembered per mesh and detail level for the life of the program, so later layouts
// reuse it. A mesh number outside the primitive list counts as 0 triangles.
long long primitiveTriangles(int mesh, int level) {
    static std::map<std::pair<int, int>, long long> cache;
    auto key = std::make_pair(mesh, level);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    long long n = 0;
    if (mesh >= 0 && static_cast<std::size_t>(mesh) < primitives::names().size())
        n = static_cast<long long>(drawnPrimitive(mesh, level).triangleCount());
    cache[key] = n;
    return n;
}

// Adds to `cost` rather than replacing it, so both passes can share one total. A batch is one draw
// call however many instances it has: 50 copies of a 12-triangle mesh add 1 call and 600
// triangles.
void add(const std::vector<DrawBatch>& batches, FrameCostEstimate& cost) {
    for (const DrawBatch& b : batches) {
        long long per = b.source ? static_cast<long long>(b.source->triangles.size() / 3)
                                 : primitiveTriangles(b.mesh, b.detail);
        cost.drawCalls += 1;
        cost.triangles += per * static_cast<long long>(b.instances.size());
    }
}
}  // namespace

FrameCostEstimate estimateCostliestFrame(World& world) {
    Camera* camera = world.findComponent<Camera>();
    // With no camera there is no view to estimate, and the zero cost returned stays within the
    // budget.
    if (!camera)
        return {};
    SceneObject& camObj = camera->object();
    const SceneObject* player = nullptr;
    // Climbs to the top without stopping, so the outermost ancestor tagged "Player" wins. Without
    // one, the camera's own object stands in.
    for (const SceneObject* o = &camObj; o; o = o->parent())
        if (o->hasTag("Player"))
            player = o;
    std::vector<DrawItem> items;
    gatherPrimitives(world, &camObj, player ? player : &camObj, items);
    QualitySettings q = qualitySettings(kDefaultQuality);
    Environment* env = world.findComponent<Environment>();
    long long terrainTriangles = 0;
    int terrains = 0;
    // Counted once before the loop, as the terrain's cost does not change with the heading.
    for (Terrain* t : world.findComponents<Terrain>())
        if (t->isActiveAndEnabled()) {
            terrainTriangles += static_cast<long long>(t->buildMesh().triangleCount());
            ++terrains;
        }

    Vec3 eye = camObj.position();
    BatchDetail worldDetail;
    // Pixels covered by one unit at a distance of one unit. With a 60 degree view and a render
    // scale of 1 this is 360 / 0.577, about 624.
    worldDetail.pixelsPerUnit =
        kReferenceHeight * q.renderScale * 0.5f / std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    BatchDetail shadowDetail;
    shadowDetail.perspective = false;
    // Lowered step by step to the lowest of the eye, the underside of every item and the terrain
    // origins. An item centred at 0.5 with radius 1 brings it to -0.5.
    shadowDetail.groundY = eye.y;
    for (const DrawItem& it : items)
        shadowDetail.groundY = std::min(shadowDetail.groundY, it.centre.y - it.radius);
    for (Terrain* t : world.findComponents<Terrain>())
        shadowDetail.groundY = std::min(shadowDetail.groundY, t->object().position().y);
    float farClip = std::min(camera->farClip, q.drawDistance + 20);
    Mat4 proj = Mat4::perspective(camera->fieldOfView, kAspect, camera->nearClip, farClip);
    FrameCostEstimate worst;
    std::vector<DrawBatch> batches;
    for (int h = 0; h < kHeadings; ++h) {
        // Steps of 45 degrees about the vertical axis, starting from world forward and not from
        // the way the camera faces.
        Quat heading = Quat::fromEuler({0, 360.0f * h / kHeadings, 0});
        Vec3 forward = heading * Vec3::forward();
        FrameCostEstimate cost;
        Frustum view(proj * Mat4::view(eye, heading));
        buildBatches(items, DrawPass::World, view, eye, q.drawDistance, batches, worldDetail);
        add(batches, cost);
        if (env && env->sunElevation > 0) {
            float range = std::min(kShadowRange, q.drawDistance);
            Vec3 sun = env->sunDirection();
            // Centres the shadow area ahead of the eye, 20.25 units for a range of 45, so that
            // most of it falls where the camera looks.
            Vec3 centre = eye + Vec3{forward.x, 0, forward.z}.normalized() * (range * 0.45f);
            // A sun almost overhead would be parallel to the up vector and leave the rotation
            // undefined, so forward takes its place.
            Quat lightRot =
                Quat::lookRotation(-sun, std::abs(sun.y) > 0.99f ? Vec3::forward() : Vec3::up());
            Mat4 lightViewProj =
                Mat4::orthographic(range, range, 1, 300) * Mat4::view(centre + sun * 150, lightRot);
            shadowDetail.pixelsPerUnit = static_cast<float>(q.shadowMapSize) / (2 * range);
            // `view` lasts for one heading only, so this pointer has to be set again before each
            // shadow build.
            shadowDetail.shadowsSeenBy = &view;
            shadowDetail.towardsSun = sun;
            buildBatches(items, DrawPass::Shadow, Frustum(lightViewProj), centre, range * 2,
                         batches, shadowDetail);
            add(batches, cost);  // the ground casts no shadow
        }
        cost.triangles += terrainTriangles;
        cost.drawCalls += terrains;
        // The two maxima are kept apart and may come from different headings: frames of 30000
        // triangles with 90 calls and 35000 with 60 give 35000 and 90.
        if (cost.triangles > worst.triangles)
            worst.triangles = cost.triangles;
        worst.drawCalls = std::max(worst.drawCalls, cost.drawCalls);
    }
    return worst;
}

}  // namespace wattle
