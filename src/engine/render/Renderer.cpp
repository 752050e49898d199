#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/mesh/Primitives.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshModel.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PointLight.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderOverlays.h"
#include "engine/render/Shaders.h"
#include "engine/render/Terrain.h"

namespace wattle {

namespace {

constexpr float kShadowRange = 45;  // units of the view covered by the shadow map

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, colors = 0;
    GLsizei indexCount = 0;
    std::uint64_t lastFrame = 0;  // authored models: the frame that last drew it
};

constexpr GLuint kVertexColor = 8;  // attribute location; white where a mesh has no colours

GpuMesh upload(const Mesh& m, const std::vector<Color>* colors = nullptr) {
    GpuMesh g;
    std::vector<float> data;
    data.reserve(m.positions.size() * 6);
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        data.insert(data.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z,
                                 m.normals[i].x, m.normals[i].y, m.normals[i].z});
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    if (colors) {
        glGenBuffers(1, &g.colors);
        glBindBuffer(GL_ARRAY_BUFFER, g.colors);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors->size() * sizeof(Color)),
                     colors->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kVertexColor);
        glVertexAttribPointer(kVertexColor, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    }
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

void release(GpuMesh& g) {
    if (g.vao)
        glDeleteVertexArrays(1, &g.vao);
    if (g.vbo)
        glDeleteBuffers(1, &g.vbo);
    if (g.ibo)
        glDeleteBuffers(1, &g.ibo);
    if (g.colors)
        glDeleteBuffers(1, &g.colors);
    g = {};
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    std::string text = shaders::spliceShared(source);
    const char* whole = text.c_str();
    glShaderSource(s, 1, &whole, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f)
        return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        return 0;
    }
    return p;
}

void setVec3(GLuint p, const char* name, Vec3 v) {
    glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z);
}
void setColor(GLuint p, const char* name, Color c) {
    glUniform3f(glGetUniformLocation(p, name), c.r, c.g, c.b);
}
void setMat(GLuint p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(p, name), 1, GL_FALSE, m.m.data());
}

// Three crossed blades, 35 cm tall, each one triangle.
Mesh grassClumpMesh() {
    Mesh m;
    for (int k = 0; k < 3; ++k) {
        float a = static_cast<float>(k) * kPi / 3;
        Vec3 side{std::cos(a) * 0.07f, 0, std::sin(a) * 0.07f};
        Vec3 lean{std::sin(a) * 0.06f, 0, -std::cos(a) * 0.06f};
        auto base = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back(-side);
        m.positions.push_back(side);
        m.positions.push_back(Vec3{0, 0.35f, 0} + lean);
        // Lit mostly like the ground beneath, so a field reads as one surface.
        Vec3 n = Vec3{lean.x, 1.0f, lean.z}.normalized();
        m.normals.insert(m.normals.end(), {n, n, n});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

// A fixed, well-spread value from 0 to 1 for the k-th clump of a cell (the golden ratio's
// fractional steps), so thinning with distance removes clumps evenly across the cell.
float grassRank(std::size_t k) {
    double v = static_cast<double>(k) * 0.6180339887498949;
    return static_cast<float>(v - std::floor(v));
}

// Share of a cell's clumps drawn at `d` units from the eye: all of them up close, then thinning
// as the blades shrink to a few pixels; the ones left are widened to cover the same ground.
float grassKeep(float d) {
    constexpr float kFull = 16;  // units
    return d <= kFull ? 1.0f : std::max(0.3f, kFull / d);
}

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    int width = 0, height = 0, samples = -1;
};

struct TerrainGpu {
    std::uint64_t key = 0;
    GpuMesh mesh;
    std::size_t triangles = 0;
    // Grass instances (world space) in square cells, for cheap distance and view tests.
    struct Cell {
        Vec3 centre;
        float radius = 0;
        std::vector<DrawInstance> clumps;
        std::vector<Vec3> positions;
        std::vector<float> ranks;  // 0..1: the farther, the fewer clumps are drawn
    };
    std::vector<Cell> cells;
    bool seen = false;
};

// The grass clumps of a terrain to draw this frame, appended to `out`.
void gatherBlades(const TerrainGpu& g, Vec3 eye, float reach, const Frustum& frustum,
                  std::vector<DrawInstance>& out) {
    for (const auto& cell : g.cells) {
        if (distance(cell.centre, eye) - cell.radius > reach ||
            !frustum.intersectsSphere(cell.centre, cell.radius))
            continue;
        for (std::size_t k = 0; k < cell.clumps.size(); ++k) {
            float d2 = (cell.positions[k] - eye).lengthSquared();
            if (d2 >= reach * reach)
                continue;
            float keep = grassKeep(std::sqrt(d2));
            if (cell.ranks[k] >= keep)
                continue;
            DrawInstance inst = cell.clumps[k];
            if (keep < 1) {
                float widen = 1 / std::sqrt(keep);
                for (int i : {0, 1, 2, 8, 9, 10}) inst.model[static_cast<std::size_t>(i)] *= widen;
            }
            out.push_back(inst);
        }
    }
}

}  // namespace

struct Renderer::Impl {
    GLuint lit = 0, depth = 0, sky = 0, particle = 0, line = 0, grassProgram = 0;
    std::vector<GpuMesh> meshes;  // one per primitive shape
    GpuMesh grass;
    GLuint skyVao = 0;
    GLuint instanceBuffer = 0;
    GLuint particleVao = 0, particleQuad = 0, particleBuffer = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    Target target;
    std::map<const Terrain*, TerrainGpu> terrains;
    std::map<std::uint64_t, GpuMesh> models;  // authored meshes by content key
    std::uint64_t frame = 0;
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    RenderStats* stats = nullptr;
    int maxSamples = 0;

    ~Impl() {
        for (GpuMesh& m : meshes) release(m);
        release(grass);
        for (auto& [t, g] : terrains) release(g.mesh);
        for (auto& [k, g] : models) release(g);
        GLuint buffers[] = {instanceBuffer, particleQuad, particleBuffer, lineBuffer};
        glDeleteBuffers(4, buffers);
        GLuint vaos[] = {skyVao, particleVao, lineVao};
        glDeleteVertexArrays(3, vaos);
        for (GLuint p : {lit, depth, sky, particle, line, grassProgram})
            if (p)
                glDeleteProgram(p);
        dropShadowMap();
        dropTarget();
    }

    void dropShadowMap() {
        if (shadowFbo)
            glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex)
            glDeleteTextures(1, &shadowTex);
        shadowFbo = shadowTex = 0;
        shadowSize = 0;
    }
    void dropTarget() {
        GLuint fbos[] = {target.fbo, target.resolveFbo};
        GLuint rbs[] = {target.color, target.depth, target.resolveColor};
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, rbs);
        target = {};
    }

    void ensureShadowMap(int size, bool soft) {
        if (size != shadowSize) {
            dropShadowMap();
            if (size <= 0)
                return;
            glGenTextures(1, &shadowTex);
            glBindTexture(GL_TEXTURE_2D, shadowTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &shadowFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex,
                                   0);
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            shadowSize = size;
        }
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        GLint filter = soft ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    void ensureTarget(int w, int h, int samples) {
        samples = std::min(samples, maxSamples);
        if (target.fbo && target.width == w && target.height == h && target.samples == samples)
            return;
        dropTarget();
        target.width = w;
        target.height = h;
        target.samples = samples;
        glGenFramebuffers(1, &target.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glGenRenderbuffers(1, &target.color);
        glBindRenderbuffer(GL_RENDERBUFFER, target.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target.color);
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
        if (samples > 0) {
            // A multisampled picture is resolved at its own size before it is scaled.
            glGenFramebuffers(1, &target.resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, target.resolveFbo);
            glGenRenderbuffers(1, &target.resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, target.resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      target.resolveColor);
        }
    }

    // Points the instance attributes of the bound vertex array at `offset` bytes of the shared
    // instance buffer.
    void pointInstances(std::size_t offset) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint a = 0; a < 6; ++a)
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                                  reinterpret_cast<void*>(offset + a * 16));
    }

    // Uploads every batch's instances at once, then draws them one call a batch.
    void drawBatches(const std::vector<DrawBatch>& list, GLuint program, bool blendSeeThrough) {
        if (list.empty())
            return;
        std::size_t total = 0;
        for (const DrawBatch& b : list) total += b.instances.size();
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(DrawInstance)),
                     nullptr, GL_STREAM_DRAW);
        std::size_t at = 0;
        for (const DrawBatch& b : list) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(DrawInstance)),
                            static_cast<GLsizeiptr>(b.instances.size() * sizeof(DrawInstance)),
                            b.instances.data());
            at += b.instances.size();
        }
        at = 0;
        GLint materialAt = glGetUniformLocation(program, "u_material");
        bool blending = false;
        for (const DrawBatch& b : list) {
            if (blendSeeThrough && b.transparent != blending) {
                blending = b.transparent;
                if (blending) {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
            const GpuMesh& m = b.source ? modelMesh(b) : meshes[static_cast<std::size_t>(b.mesh)];
            glBindVertexArray(m.vao);
            pointInstances(at * sizeof(DrawInstance));
            if (materialAt >= 0)
                glUniform1i(materialAt, static_cast<int>(b.material));
            auto n = static_cast<GLsizei>(b.instances.size());
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, n);
            count(m.indexCount, n);
            at += b.instances.size();
        }
        if (blending) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glBindVertexArray(0);
    }

    // The GPU mesh of an authored model, uploaded the first time its data are drawn.
    const GpuMesh& modelMesh(const DrawBatch& b) {
        GpuMesh& g = models[b.modelKey];
        if (!g.vao) {
            Mesh mesh;
            std::vector<Color> colors;
            std::string error;
            if (b.source->buildMesh(mesh, colors, error))
                g = upload(mesh, &colors);
        }
        g.lastFrame = frame;
        return g;
    }

    // Drops models no frame has drawn for a while (about ten seconds at 60 frames a second).
    void evictModels() {
        for (auto it = models.begin(); it != models.end();)
            if (frame - it->second.lastFrame > 600) {
                release(it->second);
                it = models.erase(it);
            } else {
                ++it;
            }
    }

    void count(GLsizei indices, GLsizei instances) {
        stats->drawCalls += 1;
        stats->triangles += static_cast<long long>(indices / 3) * instances;
    }

    TerrainGpu& terrainGpu(const Terrain& t) {
        const SceneObject& o = t.object();
        std::uint64_t key =
            t.shapeKey() ^ (o.transformVersion() * 0x9e3779b97f4a7c15ull) ^ o.creationIndex();
        TerrainGpu& g = terrains[&t];
        g.seen = true;
        if (g.mesh.vao && g.key == key)
            return g;
        release(g.mesh);
        Mesh m = t.buildMesh();
        g.mesh = upload(m);
        g.triangles = m.triangleCount();
        g.key = key;
        g.cells.clear();
        constexpr float kCell = 8;
        int nx = std::max(1, static_cast<int>(std::ceil(t.size.x / kCell)));
        int nz = std::max(1, static_cast<int>(std::ceil(t.size.z / kCell)));
        g.cells.resize(static_cast<std::size_t>(nx * nz));
        Mat4 world = Mat4::trs(o.position(), o.rotation(), o.worldScale());
        for (const GrassClump& c : t.grassClumps()) {
            int cx = clampValue(static_cast<int>((c.position.x / t.size.x + 0.5f) * nx), 0, nx - 1);
            int cz = clampValue(static_cast<int>((c.position.z / t.size.z + 0.5f) * nz), 0, nz - 1);
            auto& cell = g.cells[static_cast<std::size_t>(cz * nx + cx)];
            Vec3 wp = world.transformPoint(c.position);
            Mat4 model = Mat4::trs(wp, o.rotation() * Quat::fromEuler(0, c.yaw, 0),
                                   scaled(o.worldScale(), Vec3::one() * c.scale));
            DrawInstance inst{
                model.m,
                {t.grassColor.r * c.shade, t.grassColor.g * c.shade, t.grassColor.b * c.shade, 1},
                {0, 0, 0, 0}};
            cell.clumps.push_back(inst);
            cell.positions.push_back(wp);
            cell.ranks.push_back(grassRank(cell.ranks.size()));
        }
        for (int z = 0; z < nz; ++z)
            for (int x = 0; x < nx; ++x) {
                auto& cell = g.cells[static_cast<std::size_t>(z * nx + x)];
                Vec3 local{(x + 0.5f) * kCell - t.size.x / 2, t.size.y * 0.5f,
                           (z + 0.5f) * kCell - t.size.z / 2};
                cell.centre = world.transformPoint(local);
                cell.radius =
                    kCell * 0.75f * std::max(o.worldScale().x, o.worldScale().z) + t.size.y;
            }
        return g;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string& error) {
    Impl& r = *impl_;
    r.stats = &stats_;
    if (!(r.lit = link(shaders::kLitVertex, shaders::kLitFragment, error)) ||
        !(r.depth = link(shaders::kDepthVertex, shaders::kDepthFragment, error)) ||
        !(r.sky = link(shaders::kSkyVertex, shaders::kSkyFragment, error)) ||
        !(r.particle = link(shaders::kParticleVertex, shaders::kParticleFragment, error)) ||
        !(r.line = link(shaders::kLineVertex, shaders::kLineFragment, error)) ||
        !(r.grassProgram = link(shaders::kGrassVertex, shaders::kGrassFragment, error)))
        return false;
    // Low-polygon versions of the primitives: the look is faceted on purpose, and it keeps a
    // level's triangles within a phone's budget.
    for (std::string_view name : primitives::names()) {
        Mesh m;
        if (name == "sphere")
            m = primitives::sphere(12, 8);
        else if (name == "capsule")
            m = primitives::capsule(0.5f, 2.0f, 12, 3);
        else if (name == "cylinder")
            m = primitives::cylinder(12);
        else if (name == "cone")
            m = primitives::cone(12);
        else
            m = *primitives::byName(name);
        r.meshes.push_back(upload(m));
    }
    r.grass = upload(grassClumpMesh());
    glGenBuffers(1, &r.instanceBuffer);
    glGenVertexArrays(1, &r.skyVao);

    glGenVertexArrays(1, &r.particleVao);
    glBindVertexArray(r.particleVao);
    glGenBuffers(1, &r.particleQuad);
    glBindBuffer(GL_ARRAY_BUFFER, r.particleQuad);
    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glGenBuffers(1, &r.particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    glVertexAttribDivisor(3, 1);

    glGenVertexArrays(1, &r.lineVao);
    glBindVertexArray(r.lineVao);
    glGenBuffers(1, &r.lineBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, r.lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));
    glBindVertexArray(0);

    glVertexAttrib4f(kVertexColor, 1, 1, 1, 1);
    glGetIntegerv(GL_MAX_SAMPLES, &r.maxSamples);
    if (glGetError() != GL_NO_ERROR) {
        error = "the renderer's buffers could not be made";
        return false;
    }
    return true;
}

void Renderer::render(World& world, int width, int height) {
    Impl& r = *impl_;
    stats_ = {};
    r.frame += 1;
    r.evictModels();
    width = std::max(width, 1);
    height = std::max(height, 1);

    Camera* camera = nullptr;
    for (Camera* c : world.findComponents<Camera>())
        if (c->isActiveAndEnabled() && !c->object().stored()) {
            camera = c;
            break;
        }
    Environment fallback;
    Environment* envFound = nullptr;
    for (Environment* e : world.findComponents<Environment>())
        if (e->isActiveAndEnabled()) {
            envFound = e;
            break;
        }
    const Environment& env = envFound ? *envFound : fallback;
    Color fog = env.fogColor.a > 0 ? env.fogColor : env.skyHorizon;

    GraphicsQuality& gq = GraphicsQuality::of(world);
    QualitySettings q = qualitySettings(gq.currentLevel());
    QualitySettings costly = qualitySettings(gq.expensiveLevel());

    if (!camera) {
        // Nothing to look through: the scene's sky colour, then the overlays.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        RenderOverlays::of(world).drawAll(width, height);
        glDisable(GL_BLEND);
        return;
    }

    int tw = std::max(1, static_cast<int>(std::lround(width * q.renderScale)));
    int th = std::max(1, static_cast<int>(std::lround(height * q.renderScale)));
    r.ensureTarget(tw, th, costly.msaaSamples);
    float aspect = static_cast<float>(tw) / static_cast<float>(th);
    const SceneObject& camObj = camera->object();
    Vec3 eye = camObj.position();
    Quat camRot = camObj.rotation();
    Vec3 camF = camRot * Vec3::forward(), camR = camRot * Vec3::right(), camU = camRot * Vec3::up();
    float farClip = std::min(camera->farClip, q.drawDistance + 20);
    Mat4 view = camera->viewMatrix();
    Mat4 proj = Mat4::perspective(camera->fieldOfView, aspect, camera->nearClip, farClip);
    Mat4 viewProj = proj * view;
    Frustum frustum(viewProj);
    Vec3 sunDir = env.sunDirection();
    Color sun{env.sunColor.r * env.sunIntensity, env.sunColor.g * env.sunIntensity,
              env.sunColor.b * env.sunIntensity, 1};
    float fogEnd = env.fogEnd > 0 ? env.fogEnd : q.drawDistance;
    fogEnd = std::max(fogEnd, env.fogStart + 1);

    // The player's own body casts no shadow: the object tagged "Player" above the camera.
    const SceneObject* player = nullptr;
    for (const SceneObject* o = &camObj; o; o = o->parent())
        if (o->hasTag("Player"))
            player = o;
    gatherPrimitives(world, &camObj, player ? player : &camObj, r.items);

    std::vector<Terrain*> terrains;
    for (Terrain* t : world.findComponents<Terrain>())
        if (t->isActiveAndEnabled() && !t->object().stored())
            terrains.push_back(t);
    for (auto& [t, g] : r.terrains) g.seen = false;
    for (Terrain* t : terrains) r.terrainGpu(*t);
    for (auto it = r.terrains.begin(); it != r.terrains.end();)
        if (!it->second.seen) {
            release(it->second.mesh);
            it = r.terrains.erase(it);
        } else {
            ++it;
        }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors the world (see Mat4::view)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // --- Shadow map: an orthographic view from the sun over the near part of the view.
    Mat4 lightViewProj;
    int shadowMode = 0;
    r.ensureShadowMap(costly.shadowMapSize, q.softShadows);
    if (r.shadowSize > 0 && env.sunElevation > 0) {
        shadowMode = q.softShadows ? 2 : 1;
        float range = std::min(kShadowRange, q.drawDistance);
        Vec3 centre = eye + Vec3{camF.x, 0, camF.z}.normalized() * (range * 0.45f);
        // Whole texels, so the edges do not crawl as the camera moves.
        float texel = 2 * range / static_cast<float>(r.shadowSize);
        Quat lightRot =
            Quat::lookRotation(-sunDir, std::abs(sunDir.y) > 0.99f ? Vec3::forward() : Vec3::up());
        Mat4 lightView = Mat4::view(centre + sunDir * 150, lightRot);
        auto snap = [&](float v) { return std::floor(v / texel) * texel; };
        Vec3 lc = lightView.transformPoint(centre);
        lightView.at(0, 3) += snap(lc.x) - lc.x;
        lightView.at(1, 3) += snap(lc.y) - lc.y;
        lightViewProj = Mat4::orthographic(range, range, 1, 300) * lightView;
        buildBatches(r.items, DrawPass::Shadow, Frustum(lightViewProj), centre, range * 2,
                     r.batches);
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
        glViewport(0, 0, r.shadowSize, r.shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(r.depth);
        setMat(r.depth, "u_viewProj", lightViewProj);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        r.drawBatches(r.batches, r.depth, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // --- The world.
    glBindFramebuffer(GL_FRAMEBUFFER, r.target.fbo);
    glViewport(0, 0, tw, th);
    glClearColor(fog.r, fog.g, fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(r.lit);
    setMat(r.lit, "u_viewProj", viewProj);
    setMat(r.lit, "u_lightViewProj", lightViewProj);
    setVec3(r.lit, "u_eye", eye);
    setVec3(r.lit, "u_sunDir", sunDir);
    setColor(r.lit, "u_sunColor", sun);
    setColor(r.lit, "u_skyTop", env.skyTop);
    setColor(r.lit, "u_skyHorizon", env.skyHorizon);
    setColor(r.lit, "u_ground", env.groundColor);
    setColor(r.lit, "u_fogColor", fog);
    glUniform2f(glGetUniformLocation(r.lit, "u_fog"), env.fogStart, fogEnd);
    glUniform1f(glGetUniformLocation(r.lit, "u_ambient"), env.ambientIntensity);
    {
        // One point light: the strongest the eye is within range of.
        const PointLight* best = nullptr;
        float bestPower = 0;
        for (const PointLight* l : world.findComponents<PointLight>()) {
            if (!l->isActiveAndEnabled() || l->range <= 0)
                continue;
            float near = 1 - distance(l->object().position(), eye) / l->range;
            float power = near * l->intensity * l->object().worldOpacity();
            if (power > bestPower) {
                best = l;
                bestPower = power;
            }
        }
        Vec3 at = best ? best->object().position() : Vec3{};
        float k = best ? best->intensity * best->object().worldOpacity() : 0;
        setVec3(r.lit, "u_pointPos", at);
        glUniform3f(glGetUniformLocation(r.lit, "u_pointColor"), best ? best->color.r * k : 0,
                    best ? best->color.g * k : 0, best ? best->color.b * k : 0);
        glUniform1f(glGetUniformLocation(r.lit, "u_pointRange"), best ? best->range : 1);
    }
    glUniform1i(glGetUniformLocation(r.lit, "u_shadowMode"), shadowMode);
    glUniform1f(glGetUniformLocation(r.lit, "u_texel"),
                r.shadowSize > 0 ? 1.0f / static_cast<float>(r.shadowSize) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.shadowTex);
    glUniform1i(glGetUniformLocation(r.lit, "u_shadowMap"), 0);

    buildBatches(r.items, DrawPass::World, frustum, eye, q.drawDistance, r.batches);
    std::vector<DrawBatch> seeThrough;
    auto firstBlended = std::find_if(r.batches.begin(), r.batches.end(),
                                     [](const DrawBatch& b) { return b.transparent; });
    seeThrough.assign(std::make_move_iterator(firstBlended),
                      std::make_move_iterator(r.batches.end()));
    r.batches.erase(firstBlended, r.batches.end());
    r.drawBatches(r.batches, r.lit, false);

    // Terrain, then its grass up to the detail distance.
    // Grass before its ground: the ground's pixels under the blades then fail the depth test
    // instead of being shaded twice.
    std::vector<DrawInstance> blades;
    for (Terrain* t : terrains) {
        float reach = std::min(t->detailObjectDistance, q.drawDistance);
        if (reach <= 0)
            continue;
        gatherBlades(r.terrains[t], eye, reach, frustum, blades);
    }
    if (!blades.empty()) {
        glUseProgram(r.grassProgram);
        setMat(r.grassProgram, "u_viewProj", viewProj);
        setMat(r.grassProgram, "u_lightViewProj", lightViewProj);
        setVec3(r.grassProgram, "u_eye", eye);
        setVec3(r.grassProgram, "u_sunDir", sunDir);
        setColor(r.grassProgram, "u_sunColor", sun);
        setColor(r.grassProgram, "u_skyTop", env.skyTop);
        setColor(r.grassProgram, "u_skyHorizon", env.skyHorizon);
        setColor(r.grassProgram, "u_ground", env.groundColor);
        setColor(r.grassProgram, "u_fogColor", fog);
        glUniform2f(glGetUniformLocation(r.grassProgram, "u_fog"), env.fogStart, fogEnd);
        glUniform1f(glGetUniformLocation(r.grassProgram, "u_ambient"), env.ambientIntensity);
        glUniform1i(glGetUniformLocation(r.grassProgram, "u_shadowMode"), shadowMode);
        glUniform1i(glGetUniformLocation(r.grassProgram, "u_shadowMap"), 0);
        glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blades.size() * sizeof(DrawInstance)),
                     blades.data(), GL_STREAM_DRAW);
        glBindVertexArray(r.grass.vao);
        r.pointInstances(0);
        glDisable(GL_CULL_FACE);
        auto n = static_cast<GLsizei>(blades.size());
        glDrawElementsInstanced(GL_TRIANGLES, r.grass.indexCount, GL_UNSIGNED_INT, nullptr, n);
        r.count(r.grass.indexCount, n);
        glEnable(GL_CULL_FACE);
        glUseProgram(r.lit);
    }

    GLint materialAt = glGetUniformLocation(r.lit, "u_material");
    for (Terrain* t : terrains) {
        TerrainGpu& g = r.terrains[t];
        const SceneObject& o = t->object();
        MaterialKind kind = MaterialKind::Grass;
        materialByName(t->material, kind);
        DrawInstance inst{Mat4::trs(o.position(), o.rotation(), o.worldScale()).m,
                          {t->color.r, t->color.g, t->color.b, 1},
                          {0, 0, 0, 0}};
        glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof inst, &inst, GL_STREAM_DRAW);
        glBindVertexArray(g.mesh.vao);
        r.pointInstances(0);
        glUniform1i(materialAt, static_cast<int>(kind));
        glDrawElementsInstanced(GL_TRIANGLES, g.mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        r.count(g.mesh.indexCount, 1);
    }
    glBindVertexArray(0);

    // Sky behind everything drawn so far (at the far plane, so only uncovered pixels shade).
    glUseProgram(r.sky);
    setVec3(r.sky, "u_right", camR);
    setVec3(r.sky, "u_up", camU);
    setVec3(r.sky, "u_forward", camF);
    float tanY = std::tan(camera->fieldOfView * kDegToRad * 0.5f);
    glUniform2f(glGetUniformLocation(r.sky, "u_tanHalf"), tanY * aspect, tanY);
    setVec3(r.sky, "u_sunDir", sunDir);
    setColor(r.sky, "u_sunColor", sun);
    setColor(r.sky, "u_skyTop", env.skyTop);
    setColor(r.sky, "u_skyHorizon", env.skyHorizon);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(r.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    r.count(3, 1);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);

    // See-through objects (fading), farthest first.
    glUseProgram(r.lit);
    r.drawBatches(seeThrough, r.lit, true);

    // Particles, every emitter in one call.
    std::vector<float> parts;
    for (ParticleEmitter* e : world.findComponents<ParticleEmitter>()) {
        if (!e->isActiveAndEnabled())
            continue;
        float opacity = e->object().worldOpacity();
        for (const Particle& p : e->particles()) {
            if (distance(p.position, eye) > q.drawDistance)
                continue;
            Color c = e->colorAt(p);
            parts.insert(parts.end(), {p.position.x, p.position.y, p.position.z, e->sizeAt(p), c.r,
                                       c.g, c.b, c.a * opacity});
        }
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!parts.empty()) {
        glUseProgram(r.particle);
        setMat(r.particle, "u_viewProj", viewProj);
        setVec3(r.particle, "u_right", camR);
        setVec3(r.particle, "u_up", camU);
        glBindVertexArray(r.particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(parts.size() * sizeof(float)),
                     parts.data(), GL_STREAM_DRAW);
        glDisable(GL_CULL_FACE);
        auto n = static_cast<GLsizei>(parts.size() / 8);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
        r.count(6, n);
    }

    // Line ribbons: each segment a quad turned to face the eye.
    std::vector<float> lines;
    for (LineRenderer* l : world.findComponents<LineRenderer>()) {
        if (!l->isActiveAndEnabled() || l->points.size() < 2)
            continue;
        float opacity = l->object().worldOpacity();
        Color c = l->color;
        std::size_t n = l->points.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vec3 a = l->points[i], b = l->points[i + 1];
            Vec3 side = cross(b - a, eye - (a + b) * 0.5f).normalized();
            float wa = l->widthAt(static_cast<float>(i) / (n - 1)) * 0.5f;
            float wb = l->widthAt(static_cast<float>(i + 1) / (n - 1)) * 0.5f;
            Vec3 quad[6] = {a - side * wa, a + side * wa, b + side * wb,
                            a - side * wa, b + side * wb, b - side * wb};
            for (Vec3 p : quad)
                lines.insert(lines.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a * opacity});
        }
    }
    if (!lines.empty()) {
        glUseProgram(r.line);
        setMat(r.line, "u_viewProj", viewProj);
        glBindVertexArray(r.lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(float)),
                     lines.data(), GL_STREAM_DRAW);
        glDisable(GL_CULL_FACE);
        auto n = static_cast<GLsizei>(lines.size() / 7);
        glDrawArrays(GL_TRIANGLES, 0, n);
        r.count(n, 1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);

    // --- In hand: over the world, on a cleared depth, with its own field of view.
    buildBatches(r.items, DrawPass::ViewModel, frustum, eye, q.drawDistance, r.batches);
    if (!r.batches.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(r.lit);
        setMat(r.lit, "u_viewProj", camera->viewModelProjection(aspect) * view);
        glUniform1i(glGetUniformLocation(r.lit, "u_shadowMode"), 0);
        glUniform2f(glGetUniformLocation(r.lit, "u_fog"), 1e6f, 2e6f);
        r.drawBatches(r.batches, r.lit, true);
    }
    glBindVertexArray(0);

    // --- To the window: resolve, scale, then the overlays at full size.
    GLuint source = r.target.fbo;
    if (r.target.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.target.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.target.resolveFbo);
        glBlitFramebuffer(0, 0, tw, th, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = r.target.resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, tw, th, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      tw == width && th == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    RenderOverlays::of(world).drawAll(width, height);
    glDisable(GL_BLEND);
}

}  // namespace wattle
