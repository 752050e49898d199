#include "engine/physics/internal/PhysicsBody.h"

namespace wattle {

// The Bullet object goes before the shapes it points at.
PhysicsBody::~PhysicsBody() {
    co.reset();
    rootShape.reset();
    shapes.clear();
}

}  // namespace wattle
