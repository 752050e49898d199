#include "engine/render/DrawList.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/mesh/Primitives.h"
#include "engine/render/DetailGroup.h"
#include "engine/render/MeshModel.h"
#include "engine/render/Primitive.h"

namespace wattle {

// Only the requested name is lower-cased, so the match relies on the table's own names being lower
// case. Lengths are compared first, which also keeps names[i][k] in range.
int meshIndexOf(const std::string& shape) {
    const auto& names = primitives::names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() != shape.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < shape.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(shape[k])) == names[i][k];
        if (same)
            return static_cast<int>(i);
    }
    return 0;
}

// The index is used unchecked, so an authored model's -1 must not come here; gatherPrimitives
// passes only what meshIndexOf returned. The capsule's 1.0 is half the height of 2 that
// drawnPrimitive asks for, so the two have to change together.
Vec3 meshHalfExtents(int mesh) {
    std::string_view name = primitives::names()[static_cast<std::size_t>(mesh)];
    if (name == "capsule")
        return {0.5f, 1.0f, 0.5f};
    if (name == "plane")
        return {0.5f, 0.0f, 0.5f};
    return {0.5f, 0.5f, 0.5f};
}

Mesh drawnPrimitive(int mesh, int level) {
    const auto& names = primitives::names();
    std::string_view name =
        names[static_cast<std::size_t>(clampValue(mesh, 0, int(names.size()) - 1))];
    // Segments around and rings from pole to pole, finest first.
    static const int kSegments[kDetailLevels] = {12, 8, 6};
    static const int kSphereRings[kDetailLevels] = {8, 6, 4};
    static const int kCapsuleRings[kDetailLevels] = {3, 2, 2};
    // Clamped like the mesh index above, so a level past the end gives the coarsest mesh instead
    // of a read outside the tables. Shapes that fall through to byName ignore the level.
    auto l = static_cast<std::size_t>(clampValue(level, 0, kDetailLevels - 1));
    if (name == "sphere")
        return primitives::sphere(kSegments[l], kSphereRings[l]);
    if (name == "capsule")
        return primitives::capsule(0.5f, 2.0f, kSegments[l], kCapsuleRings[l]);
    if (name == "cylinder")
        return primitives::cylinder(kSegments[l]);
    if (name == "cone")
        return primitives::cone(kSegments[l]);
    return *primitives::byName(name);
}

int detailLevelFor(float pixelRadius) {
    // A circle of n segments strays r (1 - cos(pi / n)) from the true one: 6 segments stray at
    // most 1.1 pixels below a radius of 8, 8 segments 1.5 below 20, 12 segments 1 up to 29.
    if (pixelRadius >= 20)
        return 0;
    return pixelRadius >= 8 ? 1 : 2;
}

namespace {

struct GroupView {
    int level = 0;
    bool castsShadow = true;
};

// The level and shadow of each detail group as seen from `camera`, by the group's object.
void seeGroups(World& world, const SceneObject* camera,
               std::unordered_map<const SceneObject*, GroupView>& out) {
    out.clear();
    if (!camera)
        return;
    Vec3 eye = camera->position();
    for (const DetailGroup* g : world.active<DetailGroup>()) {
        float d = distance(g->object().position(), eye);
        out[&g->object()] = {g->levelAt(d), g->castsShadowAt(d)};
    }
}

// The nearest group at or above `o`, or null.
const GroupView* groupOf(const SceneObject& o,
                         const std::unordered_map<const SceneObject*, GroupView>& groups) {
    if (groups.empty())
        return nullptr;
    for (const SceneObject* at = &o; at; at = at->parent()) {
        auto found = groups.find(at);
        if (found != groups.end())
            return &found->second;
    }
    return nullptr;
}

}  // namespace

void gatherPrimitives(World& world, const SceneObject* camera, const SceneObject* noShadows,
                      std::vector<DrawItem>& out) {
    out.clear();
    std::unordered_map<const SceneObject*, GroupView> groups;
    seeGroups(world, camera, groups);
    for (Primitive* p : world.active<Primitive>()) {
        const SceneObject& o = p->object();
        if (o.destroyPending())
            continue;
        const GroupView* group = groupOf(o, groups);
        if (!p->drawnAtLevel(group ? group->level : 0))
            continue;
        float opacity = o.worldOpacity() * p->color.a;
        if (opacity <= 0.001f)
            continue;
        DrawItem item;
        item.mesh = meshIndexOf(p->shape);
        materialByName(p->material, item.material);
        Vec3 scale = scaled(o.worldScale(), p->size);
        item.model = Mat4::trs(o.position(), o.rotation(), scale);
        item.color = {p->color.r, p->color.g, p->color.b, opacity};
        item.emission = p->emission;
        item.centre = o.position();
        Vec3 h = scaled(meshHalfExtents(item.mesh), scale);
        item.radius = Vec3{std::abs(h.x), std::abs(h.y), std::abs(h.z)}.length();
        item.viewModel = camera && (&o == camera || o.isDescendantOf(*camera));
        item.castsShadow = !(noShadows && (&o == noShadows || o.isDescendantOf(*noShadows))) &&
                           (!group || group->castsShadow);
        out.push_back(item);
    }
    for (MeshModel* m : world.active<MeshModel>()) {
        const SceneObject& o = m->object();
        Vec3 lo, hi;
        if (!m->usable() || o.destroyPending() || !m->bounds(lo, hi))
            continue;
        float opacity = o.worldOpacity() * m->color.a;
        if (opacity <= 0.001f)
            continue;
        DrawItem item;
        item.mesh = -1;
        item.source = m;
        item.modelKey = m->contentKey();
        materialByName(m->material, item.material);
        item.model = Mat4::trs(o.position(), o.rotation(), o.worldScale());
        item.color = {m->color.r, m->color.g, m->color.b, opacity};
        item.emission = m->emission;
        Vec3 half = scaled((hi - lo) * 0.5f, o.worldScale());
        item.centre = item.model.transformPoint((lo + hi) * 0.5f);
        item.radius = Vec3{std::abs(half.x), std::abs(half.y), std::abs(half.z)}.length();
        item.viewModel = camera && (&o == camera || o.isDescendantOf(*camera));
        item.castsShadow = !(noShadows && (&o == noShadows || o.isDescendantOf(*noShadows)));
        out.push_back(item);
    }
}

namespace {

// These names have to match the shapes for which drawnPrimitive uses its level.
bool hasDetailLevels(int mesh) {
    if (mesh < 0)
        return false;
    std::string_view name = primitives::names()[static_cast<std::size_t>(mesh)];
    return name == "sphere" || name == "capsule" || name == "cylinder" || name == "cone";
}

// Whether a caster's shadow can be seen: the sphere swept away from the sun until its top has
// come down to the lowest ground.
bool shadowSeen(const DrawItem& it, const BatchDetail& d) {
    float drop = std::max(it.centre.y + it.radius - d.groundY, 0.0f);
    // With the sphere's top 5 above the ground and towardsSun.y at 0.5, the sweep is 10 long and
    // comes down by 5. The floor of 0.05 keeps a sun near the horizon from dividing by almost
    // nothing, so the sweep is at most 20 times the drop.
    float reach = drop / std::max(d.towardsSun.y, 0.05f);
    return d.shadowsSeenBy->intersectsSweptSphere(it.centre, it.centre - d.towardsSun * reach,
                                                  it.radius);
}

}  // namespace

void buildBatches(const std::vector<DrawItem>& items, DrawPass pass, const Frustum& frustum,
                  Vec3 eye, float drawDistance, std::vector<DrawBatch>& out,
                  const BatchDetail& detail) {
    out.clear();
    std::map<std::tuple<int, int, int, std::uint64_t>, std::size_t> opaqueAt;
    std::vector<std::pair<float, DrawBatch>> blended;
    for (const DrawItem& it : items) {
        bool transparent = it.color.a < 0.999f;
        if (pass == DrawPass::ViewModel) {
            if (!it.viewModel)
                continue;
        } else {
            if (it.viewModel)
                continue;
            // A shadow is cast whole or not at all: an item at opacity 0.6 is batched like an
            // opaque caster, one at 0.4 is left out.
            if (pass == DrawPass::Shadow && (!it.castsShadow || it.color.a < 0.5f))
                continue;
            if (pass == DrawPass::Shadow)
                transparent = false;
            // Measured to the sphere's near edge: at a draw distance of 100, an item 105 away with
            // radius 10 stays.
            if (distance(it.centre, eye) - it.radius > drawDistance)
                continue;
            if (!frustum.intersectsSphere(it.centre, it.radius))
                continue;
        }
        // At 600 pixels a unit, a radius of 1 seen from 30 units away covers 20 pixels. The floor
        // of 0.01 covers an eye right at the item's centre.
        float pixels = it.radius * detail.pixelsPerUnit;
        if (detail.perspective && pixels > 0)
            pixels /= std::max(distance(it.centre, eye), 0.01f);
        if (pass == DrawPass::Shadow && detail.shadowsSeenBy &&
            ((detail.pixelsPerUnit > 0 && pixels < 0.5f) || !shadowSeen(it, detail)))
            continue;
        // Shapes without levels stay at 0. The level is part of the batch key, so any other value
        // would split identical meshes over several batches.
        int level =
            pass != DrawPass::ViewModel && detail.pixelsPerUnit > 0 && hasDetailLevels(it.mesh)
                ? detailLevelFor(pixels)
                : 0;
        DrawInstance inst{
            it.model.m, {it.color.r, it.color.g, it.color.b, it.color.a}, {it.emission, 0, 0, 0}};
        // A see-through item never joins another's batch, because each one needs its own place in
        // the distance order.
        if (transparent) {
            DrawBatch b{it.mesh, level, it.source, {}, it.modelKey, it.material, true, {inst}};
            blended.emplace_back(distance(it.centre, eye), std::move(b));
            continue;
        }
        auto key = std::make_tuple(it.mesh, level, static_cast<int>(it.material), it.modelKey);
        auto found = opaqueAt.find(key);
        if (found == opaqueAt.end()) {
            // An index rather than a pointer, since a later push_back may move the batches. The
            // sort after the loop makes these indices stale, so nothing may look one up from there
            // on.
            opaqueAt.emplace(key, out.size());
            out.push_back(
                DrawBatch{it.mesh, level, it.source, {}, it.modelKey, it.material, false, {inst}});
        } else {
            out[found->second].instances.push_back(inst);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return std::make_tuple(a.mesh, a.detail, static_cast<int>(a.material), a.modelKey) <
               std::make_tuple(b.mesh, b.detail, static_cast<int>(b.material), b.modelKey);
    });
    // Nearest first within a batch of the view, so the depth test spares the shading of what
    // lies behind.
    if (pass == DrawPass::World)
        for (DrawBatch& b : out) {
            // Elements 12 to 14 of the matrix are its translation. Squared lengths give the same
            // order as lengths and save the root.
            auto near = [eye](const DrawInstance& i) {
                return (Vec3{i.model[12], i.model[13], i.model[14]} - eye).lengthSquared();
            };
            std::stable_sort(
                b.instances.begin(), b.instances.end(),
                [&](const DrawInstance& x, const DrawInstance& y) { return near(x) < near(y); });
        }
    std::stable_sort(blended.begin(), blended.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Added after the opaque batches are sorted, so see-through ones come last in whatever pass
    // this is.
    for (auto& [d, b] : blended) out.push_back(std::move(b));
}

void ModelMeshes::attach(std::vector<DrawBatch>& batches) {
    for (DrawBatch& b : batches) {
        if (!b.source)
            continue;
        auto [at, first] = byKey_.try_emplace(b.modelKey);
        Entry& e = at->second;
        if (first) {  // built once, or left null when it cannot be
            if (Result<BuiltModel> built = b.source->buildMesh())
                e.built = std::make_shared<BuiltModel>(std::move(*built));
        }
        e.lastFrame = frame_;
        b.built = e.built;
    }
}

void ModelMeshes::endFrame() {
    frame_ += 1;
    // The GPU's copy stays about ten seconds at 60 frames a second; this one as long.
    for (auto it = byKey_.begin(); it != byKey_.end();)
        if (frame_ - it->second.lastFrame > 600)
            it = byKey_.erase(it);
        else
            ++it;
}

}  // namespace wattle
