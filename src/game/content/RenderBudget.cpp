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
constexpr int kDefaultQuality = 2;
constexpr float kShadowRange = 45;  // units of the view the renderer's shadow map covers
constexpr float kAspect = 16.0f / 9;
constexpr int kHeadings = 8;

// The renderer draws low-polygon versions of the round primitives (Renderer::init): the same
// segment counts here, so the estimate counts the triangles it draws.
Mesh drawnPrimitive(std::string_view name) {
    if (name == "sphere")
        return primitives::sphere(12, 8);
    if (name == "capsule")
        return primitives::capsule(0.5f, 2.0f, 12, 3);
    if (name == "cylinder")
        return primitives::cylinder(12);
    if (name == "cone")
        return primitives::cone(12);
    return primitives::byName(name).value_or(Mesh{});
}

long long primitiveTriangles(int mesh) {
    static std::map<int, long long> cache;
    auto it = cache.find(mesh);
    if (it != cache.end())
        return it->second;
    const auto& names = primitives::names();
    long long n = 0;
    if (mesh >= 0 && static_cast<std::size_t>(mesh) < names.size())
        n = static_cast<long long>(
            drawnPrimitive(names[static_cast<std::size_t>(mesh)]).triangleCount());
    cache[mesh] = n;
    return n;
}

void add(const std::vector<DrawBatch>& batches, FrameCostEstimate& cost) {
    for (const DrawBatch& b : batches) {
        long long per = b.source ? static_cast<long long>(b.source->triangles.size() / 3)
                                 : primitiveTriangles(b.mesh);
        cost.drawCalls += 1;
        cost.triangles += per * static_cast<long long>(b.instances.size());
    }
}
}  // namespace

FrameCostEstimate estimateCostliestFrame(World& world) {
    Camera* camera = world.findComponent<Camera>();
    if (!camera)
        return {};
    SceneObject& camObj = camera->object();
    const SceneObject* player = nullptr;
    for (const SceneObject* o = &camObj; o; o = o->parent())
        if (o->hasTag("Player"))
            player = o;
    std::vector<DrawItem> items;
    gatherPrimitives(world, &camObj, player ? player : &camObj, items);
    QualitySettings q = qualitySettings(kDefaultQuality);
    Environment* env = world.findComponent<Environment>();
    long long terrainTriangles = 0;
    int terrains = 0;
    for (Terrain* t : world.findComponents<Terrain>())
        if (t->isActiveAndEnabled()) {
            terrainTriangles += static_cast<long long>(t->buildMesh().triangleCount());
            ++terrains;
        }

    Vec3 eye = camObj.position();
    float farClip = std::min(camera->farClip, q.drawDistance + 20);
    Mat4 proj = Mat4::perspective(camera->fieldOfView, kAspect, camera->nearClip, farClip);
    FrameCostEstimate worst;
    std::vector<DrawBatch> batches;
    for (int h = 0; h < kHeadings; ++h) {
        Quat heading = Quat::fromEuler({0, 360.0f * h / kHeadings, 0});
        Vec3 forward = heading * Vec3::forward();
        FrameCostEstimate cost;
        buildBatches(items, DrawPass::World, Frustum(proj * Mat4::view(eye, heading)), eye,
                     q.drawDistance, batches);
        add(batches, cost);
        if (env && env->sunElevation > 0) {
            float range = std::min(kShadowRange, q.drawDistance);
            Vec3 sun = env->sunDirection();
            Vec3 centre = eye + Vec3{forward.x, 0, forward.z}.normalized() * (range * 0.45f);
            Quat lightRot =
                Quat::lookRotation(-sun, std::abs(sun.y) > 0.99f ? Vec3::forward() : Vec3::up());
            Mat4 lightViewProj =
                Mat4::orthographic(range, range, 1, 300) * Mat4::view(centre + sun * 150, lightRot);
            buildBatches(items, DrawPass::Shadow, Frustum(lightViewProj), centre, range * 2,
                         batches);
            add(batches, cost);
            cost.triangles += terrainTriangles;
            cost.drawCalls += terrains;
        }
        cost.triangles += terrainTriangles;
        cost.drawCalls += terrains;
        if (cost.triangles > worst.triangles)
            worst.triangles = cost.triangles;
        worst.drawCalls = std::max(worst.drawCalls, cost.drawCalls);
    }
    return worst;
}

}  // namespace wattle
