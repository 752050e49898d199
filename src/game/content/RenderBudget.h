#pragma once
// The renderer's frame budget (README, Performance) against frames of a level as the renderer
// would cull them: the view from the player start turned through eight headings, at the default
// graphics quality, each with its world pass and its shadow pass (the sun's view over the near
// part of the view), the terrain in both. The grass is left out: its blades are thinned with
// distance and quality level, and the measured figures of `make bench-render` include it.
namespace wattle {

class World;

constexpr long long kTriangleBudget = 40000;  // triangles a frame, every pass
constexpr int kDrawCallBudget = 100;          // draw calls a frame, every pass

struct FrameCostEstimate {
    long long triangles = 0;
    int drawCalls = 0;
};

// The costliest of the eight frames, with the camera where the level placed it.
FrameCostEstimate estimateCostliestFrame(World& world);

}  // namespace wattle
