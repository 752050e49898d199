#include "engine/physics/StaticGeometry.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace wattle {

void collectStaticTriangles(World& world, std::vector<float>& xyz, std::vector<int>& indices) {
    xyz.clear();
    indices.clear();
    for (SceneObject* o : world.objects()) {
        if (!o->shown())
            continue;
        // Anything with a body, and anything carried by a walking agent, moves: not level.
        if (o->getInParent<RigidBody>() || o->getInParent<CharacterController>())
            continue;
        for (auto& comp : o->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (c && !c->isTrigger && c->isActiveAndEnabled())
                c->appendWorldTriangles(xyz, indices);
        }
    }
}

}  // namespace wattle
