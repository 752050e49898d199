#pragma once
// Where the picture is taken from: the renderer draws from the first shown, enabled camera. The
// camera looks along its object's +z with +y up. Objects below the camera's object (the weapon
// and arms in hand) are drawn after the world, over it, with their own field of view, so they
// never cut into walls.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderMath.h"

namespace wattle {

class Camera : public Component {
public:
    float fieldOfView = 70;           // vertical, degrees
    float nearClip = 0.1f;            // units
    float farClip = 400;              // units
    float viewModelFieldOfView = 55;  // vertical, degrees, for the objects in hand
    // Above 0: on screens narrower than this width / height the view keeps this aspect's width
    // and grows upwards, so a scene laid out beside the interface (a pedestal between arrows)
    // scales with the interface, which follows the width there.
    float fitWidthAspect = 0;
    // Below 1: the objects in hand drawn this much smaller, towards the screen's bottom right
    // corner where they are held (a touch screen's controls need the room above them).
    float viewModelScale = 1;

    // The vertical field of view at this width / height.
    float fieldOfViewAt(float aspect) const;
    // Clamped to 20..120 degrees (the settings page's slider calls this).
    void setFieldOfView(float degrees);
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewModelProjection(float aspect) const;
    // The vertical field of view in hand at this width / height.
    float viewModelFieldOfViewAt(float aspect) const;

    static void describe(TypeBuilder<Camera>& t);
};

}  // namespace wattle
