#pragma once
// What the last frame cost the GPU side: draw calls and triangles over every pass.
namespace wattle {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;  // every pass, shadows included

    void count(long long indices, long long instances) {
        drawCalls += 1;
        triangles += indices / 3 * instances;
    }
};

}  // namespace wattle
