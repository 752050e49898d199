#pragma once
// A terrain's settings the renderer reads. The height field and its painting come with the
// renderer; the game sets only how far away grass and other detail objects are still drawn.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Terrain : public Component {
public:
    float detailObjectDistance = 80;  // world units from the camera

    static void describe(TypeBuilder<Terrain>& t);
};

}  // namespace wattle
