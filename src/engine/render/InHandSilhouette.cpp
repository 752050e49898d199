#include "engine/render/InHandSilhouette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshModel.h"

namespace wattle {

namespace {

using Clip = std::array<float, 4>;

// In front of the eye: the in-hand view's near plane lies at 0.01.
constexpr float kNearW = 0.01f;

Clip between(const Clip& a, const Clip& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t,
            a[3] + (b[3] - a[3]) * t};
}

struct Raster {
    InHandSilhouette& s;
    float width, height;

    void fill(float x0, float y0, float x1, float y1, float x2, float y2) {
        float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (std::abs(area) < 1e-6f)
            return;
        int c0 = std::max(0, static_cast<int>(std::floor(std::min({x0, x1, x2}) / s.cell)));
        int c1 =
            std::min(s.columns - 1, static_cast<int>(std::floor(std::max({x0, x1, x2}) / s.cell)));
        int r0 = std::max(0, static_cast<int>(std::floor(std::min({y0, y1, y2}) / s.cell)));
        int r1 =
            std::min(s.rows - 1, static_cast<int>(std::floor(std::max({y0, y1, y2}) / s.cell)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                float px = (static_cast<float>(c) + 0.5f) * s.cell;
                float py = (static_cast<float>(r) + 0.5f) * s.cell;
                // Edge functions, of either winding: the silhouette has no back faces.
                float e0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
                float e1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
                float e2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
                bool inside =
                    area > 0 ? (e0 >= 0 && e1 >= 0 && e2 >= 0) : (e0 <= 0 && e1 <= 0 && e2 <= 0);
                if (inside)
                    s.covered[static_cast<std::size_t>(r * s.columns + c)] = 1;
            }
    }

    void screen(const Clip& p, float& x, float& y) const {
        x = (p[0] / p[3] * 0.5f + 0.5f) * width;
        y = (0.5f - p[1] / p[3] * 0.5f) * height;
    }

    // One triangle in clip space: the part in front of the near plane, as a fan.
    void triangle(const Clip& a, const Clip& b, const Clip& c) {
        const Clip in[3] = {a, b, c};
        std::array<Clip, 4> kept;
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const Clip& p = in[i];
            const Clip& q = in[(i + 1) % 3];
            bool pIn = p[3] > kNearW, qIn = q[3] > kNearW;
            if (pIn)
                kept[static_cast<std::size_t>(n++)] = p;
            if (pIn != qIn)
                kept[static_cast<std::size_t>(n++)] =
                    between(p, q, (kNearW - p[3]) / (q[3] - p[3]));
        }
        if (n < 3)
            return;
        std::array<float, 8> xy{};
        for (int i = 0; i < n; ++i)
            screen(kept[static_cast<std::size_t>(i)], xy[static_cast<std::size_t>(2 * i)],
                   xy[static_cast<std::size_t>(2 * i + 1)]);
        for (int i = 1; i + 1 < n; ++i)
            fill(xy[0], xy[1], xy[static_cast<std::size_t>(2 * i)],
                 xy[static_cast<std::size_t>(2 * i + 1)], xy[static_cast<std::size_t>(2 * i + 2)],
                 xy[static_cast<std::size_t>(2 * i + 3)]);
    }

    void mesh(const Mesh& m, const Mat4& toClip) {
        std::vector<Clip> clip;
        clip.reserve(m.positions.size());
        for (const Vec3& p : m.positions) clip.push_back(toClip.transform4(p));
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
            triangle(clip[m.indices[i]], clip[m.indices[i + 1]], clip[m.indices[i + 2]]);
    }
};

}  // namespace

int InHandSilhouette::coveredIn(float x, float y, float w, float h, bool round) const {
    if (cell <= 0 || w <= 0 || h <= 0)
        return 0;
    int count = 0;
    int c0 = std::max(0, static_cast<int>(std::floor(x / cell)));
    int c1 = std::min(columns - 1, static_cast<int>(std::floor((x + w) / cell)));
    int r0 = std::max(0, static_cast<int>(std::floor(y / cell)));
    int r1 = std::min(rows - 1, static_cast<int>(std::floor((y + h) / cell)));
    const float cx = x + w / 2, cy = y + h / 2;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if (!at(c, r))
                continue;
            float px = (static_cast<float>(c) + 0.5f) * cell;
            float py = (static_cast<float>(r) + 0.5f) * cell;
            if (px < x || px > x + w || py < y || py > y + h)
                continue;
            float dx = (px - cx) / (w / 2), dy = (py - cy) / (h / 2);
            if (round && dx * dx + dy * dy > 1)
                continue;
            ++count;
        }
    return count;
}

int InHandSilhouette::coveredCount() const {
    return static_cast<int>(std::count(covered.begin(), covered.end(), std::uint8_t{1}));
}

InHandSilhouette inHandSilhouette(World& world, int width, int height, float cell) {
    InHandSilhouette s;
    if (width <= 0 || height <= 0 || cell <= 0)
        return s;
    s.cell = cell;
    s.columns = static_cast<int>(std::ceil(static_cast<float>(width) / cell));
    s.rows = static_cast<int>(std::ceil(static_cast<float>(height) / cell));
    s.covered.assign(static_cast<std::size_t>(s.columns * s.rows), 0);
    const Camera* camera = world.firstActive<Camera>();
    if (!camera)
        return s;
    std::vector<DrawItem> items;
    gatherPrimitives(world, &camera->object(), nullptr, items);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj = camera->viewModelProjection(aspect) * camera->viewMatrix();
    Raster raster{s, static_cast<float>(width), static_cast<float>(height)};
    for (const DrawItem& it : items) {
        if (!it.viewModel)
            continue;
        const Mat4 toClip = viewProj * it.model;
        if (it.source) {
            if (Result<BuiltModel> built = it.source->buildMesh(); built)
                raster.mesh(built->mesh, toClip);
        } else {
            raster.mesh(drawnPrimitive(it.mesh, 0), toClip);
        }
    }
    return s;
}

}  // namespace wattle
