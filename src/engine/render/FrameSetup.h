#pragma once
// The start of a frame, in its two halves: on the CPU, the view, the light, the quality and what
// there is to draw, found through the world's registries of active components, with the sun's
// view aimed; on the GL, the render targets sized, the frame's lighting block uploaded, and the
// scene's picture bound and cleared to the fog.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/render/RenderPass.h"

namespace wattle {

class SceneObject;

// The topmost object above `camera` (or the camera's own) tagged `tag`: the body whose view the
// camera gives, which casts no shadow. Null when the tag is empty or no object carries it.
const SceneObject* viewOwner(const SceneObject& camera, const std::string& tag);

// Fills `frame` afresh for a window of width x height pixels. Without a camera only the window
// size, the environment's colours and the quality are set (frame.hasCamera stays false). The
// level's render scale is multiplied by `renderScaleFactor` (RenderScaleGovernor::scaled).
void prepareFrame(World& world, FrameView& frame, const Environment& fallback,
                  const std::string& ownerTag, int width, int height, float renderScaleFactor = 1);
// The CPU's record of the sun's map as last drawn anew.
struct ShadowDrawings {
    std::uint64_t count = 0;  // drawings planned so far; the last one's number
    Mat4 lightViewProj;
    Vec3 centre, sunDir;
    int size = 0, mode = 0;
    std::chrono::steady_clock::time_point at;
};
// Plans a prepared frame's shadow drawing at `now`: the map drawn before is reused when it came
// less than a 60th of a second ago, with the same map, sun and mode, and a view moved by less
// than a unit; otherwise the casters are drawn anew and `last` records it.
void planShadows(ShadowDrawings& last, FrameView& frame, std::chrono::steady_clock::time_point now);

// The GL's start of a prepared frame (nothing without a camera).
void beginFrameGl(RenderContext& ctx, FrameView& frame);

}  // namespace wattle
