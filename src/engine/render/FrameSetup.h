#pragma once
// The start of a frame, in its two halves: on the CPU, the view, the light, the quality and what
// there is to draw, found through the world's registries of active components, with the sun's
// view aimed; on the GL, the render targets sized, the frame's lighting block uploaded, and the
// scene's picture bound and cleared to the fog.
#include <string>

#include "engine/render/RenderPass.h"

namespace wattle {

class SceneObject;

// The topmost object above `camera` (or the camera's own) tagged `tag`: the body whose view the
// camera gives, which casts no shadow. Null when the tag is empty or no object carries it.
const SceneObject* viewOwner(const SceneObject& camera, const std::string& tag);

// Fills `frame` afresh for a window of width x height pixels. Without a camera only the window
// size, the environment's colours and the quality are set (frame.hasCamera stays false).
void prepareFrame(World& world, FrameView& frame, const Environment& fallback,
                  const std::string& ownerTag, int width, int height);
// The GL's start of a prepared frame (nothing without a camera).
void beginFrameGl(RenderContext& ctx, const FrameView& frame);

}  // namespace wattle
