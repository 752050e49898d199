#pragma once
// One primitive shape of a model; a model is a group of them under one object. The renderer
// draws the shape's unit mesh (engine/mesh/Primitives.h) at its object's transform, stretched by
// `size` before the object's own scale.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Primitive : public Component {
public:
    std::string shape = "box";  // a name of primitives::names(): box, sphere, capsule, ...
    Vec3 size{1, 1, 1};
    Color color{1, 1, 1, 1};
    std::string material = "plain";  // a name of materialNames() (engine/render/Material.h)
    float emission = 0;              // glow: 0 lit only, 1 its full colour in the dark
    // The levels of detail of the DetailGroup above it at which it is drawn; none: every level.
    std::vector<int> levels;

    bool drawnAtLevel(int level) const;

    static bool knownShape(const std::string& shape);
    static void describe(TypeBuilder<Primitive>& t);

protected:
    // An unknown shape is drawn as a box and an unknown material as plain, each with one log line
    // naming the object.
    void onCreate() override;
};

}  // namespace wattle
