#pragma once
// Draws a world with OpenGL ES 3 into the current context's window framebuffer: a sun with a
// shadow map, hemisphere ambient, fog into a sky gradient with a sun disc, procedural materials,
// instanced primitives, the terrain with its grass, particles, line ribbons, then the objects in
// hand over the world, then the overlays (RenderOverlays). Settings follow GraphicsQuality.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace wattle {

class World;
class Terrain;

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;  // every pass, shadows included
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with a reason when the GL cannot.
    bool init(std::string& error);
    void render(World& world, int width, int height);
    const RenderStats& lastFrame() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace wattle
