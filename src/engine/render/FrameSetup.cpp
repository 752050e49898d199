#include "engine/render/FrameSetup.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/Terrain.h"

namespace wattle {

namespace {

constexpr float kShadowRange = 45;  // units of the view covered by the shadow map

// An orthographic view from the sun over the near part of the view; no shadows (mode 0) when
// the map is off or the sun is down.
void aimShadows(const Environment& env, const std::vector<Terrain*>& terrains, FrameView& f) {
    // Leaving early keeps shadowMode as reset() left it, which the later steps read as no shadows.
    int mapSize = f.costly.shadowMapSize;
    if (mapSize <= 0 || env.sunElevation <= 0)
        return;
    f.shadowMode = f.q.softShadows ? 2 : 1;
    float range = std::min(kShadowRange, f.q.drawDistance);
    // The centre lies ahead of the eye along the ground: at a range of 45 it is 20.25 units in
    // front, so more of the map falls on what is in view than on what is behind.
    Vec3 centre = f.eye + Vec3{f.forward.x, 0, f.forward.z}.normalized() * (range * 0.45f);
    // Whole texels, so the edges do not crawl as the camera moves.
    float texel = 2 * range / static_cast<float>(mapSize);
    // lookRotation needs an up that isn't parallel to the view. Above about 82 degrees of
    // elevation the sun is too close to vertical for that, so forward stands in.
    Quat lightRot =
        Quat::lookRotation(-f.sunDir, std::abs(f.sunDir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // The view sits 150 units towards the sun, and with clip planes at 1 and 300 it takes in
    // casters about 149 units either side of the centre.
    Mat4 lightView = Mat4::view(centre + f.sunDir * 150, lightRot);
    auto snap = [&](float v) { return std::floor(v / texel) * texel; };
    Vec3 lc = lightView.transformPoint(centre);
    lightView.at(0, 3) += snap(lc.x) - lc.x;
    lightView.at(1, 3) += snap(lc.y) - lc.y;
    f.lightViewProj = Mat4::orthographic(range, range, 1, 300) * lightView;
    f.shadowCentre = centre;
    f.shadowRange = range;

    BatchDetail& d = f.shadowDetail;
    // Pixels here are shadow texels: a range of 45 on a 1024 map gives texels of about 0.088
    // units, so 11.4 to a unit.
    d.pixelsPerUnit = 1 / texel;
    d.perspective = false;
    // Points into this same FrameView, so the frame has to stay where it is in memory while
    // shadowDetail is in use.
    d.shadowsSeenBy = &f.frustum;
    d.towardsSun = f.sunDir;
    // The lowest ground a shadow can reach: no lower than a terrain's base or any item's bottom.
    d.groundY = f.eye.y;
    for (const DrawItem& it : f.items) d.groundY = std::min(d.groundY, it.centre.y - it.radius);
    for (const Terrain* t : terrains) d.groundY = std::min(d.groundY, t->object().position().y);
}

// One point light a frame: the strongest the eye is within range of, so a brief flash costs one
// more term in the lit shader.
void addPointLight(World& world, Vec3 eye, LightingValues& lighting) {
    const PointLight* best = nullptr;
    float bestPower = 0;
    for (const PointLight* l : world.active<PointLight>()) {
        if (l->range <= 0)
            continue;
        // Falls from 1 at the light to 0 at its range and is negative beyond, so a light of
        // positive intensity that is out of range can't beat the starting 0. At 4 units of a range
        // of 10, intensity 2 scores 1.2.
        float near = 1 - distance(l->object().position(), eye) / l->range;
        float power = near * l->intensity * l->object().worldOpacity();
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    if (!best)
        return;
    // Distance only chooses the light; the colour passed on carries intensity and opacity without
    // it.
    float k = best->intensity * best->object().worldOpacity();
    setVec(lighting.pointPos, best->object().position());
    lighting.pointRange = best->range;
    setVec(lighting.pointColor, Vec3{best->color.r * k, best->color.g * k, best->color.b * k});
}

void fillLighting(World& w, const Environment& env, const Camera& camera, FrameView& f) {
    LightingValues world;
    world.viewProj = f.viewProj.m;
    world.lightViewProj = f.lightViewProj.m;
    setVec(world.eye, f.eye);
    world.ambient = env.ambientIntensity;
    setVec(world.sunDir, f.sunDir);
    int mapSize = f.costly.shadowMapSize;
    world.texel = mapSize > 0 ? 1.0f / static_cast<float>(mapSize) : 0.0f;
    setVec(world.sunColor, f.sun);
    world.shadowMode = f.shadowMode;
    setVec(world.skyTop, env.skyTop);
    setVec(world.skyHorizon, env.skyHorizon);
    setVec(world.ground, env.groundColor);
    setVec(world.fogColor, f.fog);
    float fogEnd = env.fogEnd > 0 ? env.fogEnd : f.q.drawDistance;
    world.fog[0] = env.fogStart;
    world.fog[1] = std::max(fogEnd, env.fogStart + 1);
    addPointLight(w, f.eye, world);
    // In hand: its own projection, no shadow and no fog.
    LightingValues hand = world;
    hand.viewProj = (camera.viewModelProjection(f.aspect) * f.view).m;
    hand.shadowMode = 0;
    // Every point past the sun's map, which reads as lit: the objects in hand draw with the
    // world's programs (built for its shadows) and no shadow falls on them.
    hand.lightViewProj = {};
    hand.lightViewProj[12] = 3;
    hand.lightViewProj[15] = 1;
    hand.fog[0] = 1e6f;
    hand.fog[1] = 2e6f;
    f.lighting = world;
    f.handLighting = hand;
}

}  // namespace

const SceneObject* viewOwner(const SceneObject& camera, const std::string& tag) {
    if (tag.empty())
        return nullptr;
    const SceneObject* owner = nullptr;
    // Climbs to the root without stopping at the first match, so the topmost tagged object wins.
    // The camera's own object counts too.
    for (const SceneObject* o = &camera; o; o = o->parent())
        if (o->hasTag(tag))
            owner = o;
    return owner;
}

void FrameView::reset() {
    // Everything returns to its defaults except the storage of `items`, which is carried across
    // emptied so that a frame needn't allocate it again.
    std::vector<DrawItem> keptItems = std::move(items);
    keptItems.clear();
    *this = FrameView{};
    items = std::move(keptItems);
}

void prepareFrame(World& world, FrameView& f, const Environment& fallback,
                  const std::string& ownerTag, int width, int height, float renderScaleFactor) {
    f.reset();
    f.width = std::max(width, 1);
    f.height = std::max(height, 1);
    const Environment* found = world.firstActive<Environment>();
    const Environment& env = found ? *found : fallback;
    f.fog = env.fogColor.a > 0 ? env.fogColor : env.skyHorizon;
    f.skyHorizon = env.skyHorizon;
    GraphicsQuality& gq = GraphicsQuality::of(world);
    f.q = qualitySettings(gq.currentLevel());
    f.q.renderScale = RenderScaleGovernor::scaled(f.q.renderScale, renderScaleFactor);
    f.costly = qualitySettings(gq.expensiveLevel());
    const Camera* camera = world.firstActive<Camera>();
    if (!camera)
        return;
    f.hasCamera = true;

    f.targetWidth = std::max(1, static_cast<int>(std::lround(f.width * f.q.renderScale)));
    f.targetHeight = std::max(1, static_cast<int>(std::lround(f.height * f.q.renderScale)));
    f.aspect = static_cast<float>(f.targetWidth) / static_cast<float>(f.targetHeight);
    f.fieldOfView = camera->fieldOfViewAt(f.aspect);
    const SceneObject& camObj = camera->object();
    f.eye = camObj.position();
    Quat camRot = camObj.rotation();
    f.forward = camRot * Vec3::forward();
    f.right = camRot * Vec3::right();
    f.up = camRot * Vec3::up();
    float farClip = std::min(camera->farClip, f.q.drawDistance + 20);
    f.view = camera->viewMatrix();
    Mat4 proj = Mat4::perspective(f.fieldOfView, f.aspect, camera->nearClip, farClip);
    f.viewProj = proj * f.view;
    f.frustum = Frustum(f.viewProj);
    f.worldDetail.pixelsPerUnit =
        static_cast<float>(f.targetHeight) * 0.5f / std::tan(f.fieldOfView * 0.5f * kDegToRad);
    f.sunDir = env.sunDirection();
    f.sun = {env.sunColor.r * env.sunIntensity, env.sunColor.g * env.sunIntensity,
             env.sunColor.b * env.sunIntensity, 1};

    // The camera's owner casts no shadow; without one, the camera's own object.
    const SceneObject* owner = viewOwner(camObj, ownerTag);
    gatherPrimitives(world, &camObj, owner ? owner : &camObj, f.items);
    aimShadows(env, world.active<Terrain>(), f);
    fillLighting(world, env, *camera, f);
}

void planShadows(ShadowDrawings& last, FrameView& f, std::chrono::steady_clock::time_point now) {
    if (f.shadowMode == 0)
        return;
    int size = f.costly.shadowMapSize;
    // `at` is the time of the last planned drawing and reuse doesn't renew it, so the map can't go
    // stale through a chain of reuses. With frames 7 ms apart, those at 7 and 14 ms may reuse it
    // and the one at 21 ms draws again.
    bool recent = last.count > 0 && now - last.at < std::chrono::microseconds(16667);
    if (recent && last.size == size && last.mode == f.shadowMode &&
        distance(last.sunDir, f.sunDir) < 1e-4f && distance(last.centre, f.shadowCentre) < 1) {
        f.reuseDrawing = last.count;
        f.reuseLightViewProj = last.lightViewProj;
        // Should the GL's map hold another drawing, this frame draws its own, which no later
        // frame asks for (0).
        f.shadowDrawing = 0;
        return;
    }
    last.count += 1;
    f.shadowDrawing = last.count;
    last.lightViewProj = f.lightViewProj;
    last.centre = f.shadowCentre;
    last.sunDir = f.sunDir;
    last.size = size;
    last.mode = f.shadowMode;
    last.at = now;
}

void beginFrameGl(RenderContext& ctx, FrameView& f) {
    if (!f.hasCamera)
        return;
    ctx.target.ensure(f.targetWidth, f.targetHeight, f.costly.msaaSamples, ctx.maxSamples);
    ctx.shadow.ensure(f.costly.shadowMapSize, f.q.softShadows);
    // Reuse was only planned; it holds if the map really contains that drawing. Otherwise the
    // casters are drawn with this frame's own matrix.
    f.drawCasters =
        f.shadowMode != 0 && !(f.reuseDrawing != 0 && ctx.shadow.holds() == f.reuseDrawing);
    if (f.shadowMode != 0 && !f.drawCasters) {
        // A reused map has to be read with the matrix it was drawn with, so this comes before the
        // upload. handLighting needs no change, as its shadow mode is 0.
        f.lightViewProj = f.reuseLightViewProj;
        f.lighting.lightViewProj = f.reuseLightViewProj.m;
    }
    ctx.lighting.upload(f.lighting, f.handLighting);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors the world (see Mat4::view)
    // Set once here; EffectsPass only switches blending on and off and relies on this function.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ctx.shadow.texture());
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.target.fbo());
    glViewport(0, 0, f.targetWidth, f.targetHeight);
    glClearColor(f.fog.r, f.fog.g, f.fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace wattle
