#pragma once
// What a query or a controller sweep may strike (physics internals only): colliders on the
// layers of its mask, trigger volumes only when asked, and optionally nothing of one entity and
// no dynamic body. Checked per Bullet object first, then per struck collider, as one object may
// carry colliders on several layers.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/CollisionLayers.h"
#include "engine/physics/internal/SimulationParts.h"

namespace wattle {

struct QueryFilter {
    LayerMask mask = CollisionLayers::kAllLayers;
    bool triggers = false;
    const SceneObject* skipEntity = nullptr;
    bool skipDynamic = false;

    bool admits(const btBroadphaseProxy* proxy) const {
        const PhysicsBody* b = recordOf(proxy->m_clientObject);
        return b && (b->layers & mask) != 0 && (triggers || !b->isTrigger()) &&
               b->entity != skipEntity && !(skipDynamic && b->isDynamic());
    }
    // The collider struck at `childIndex` of `object` (a compound's child, or a mesh triangle's
    // index for single shapes), or null when it is not one to strike.
    Collider* struck(const btCollisionObject* object, int childIndex) const {
        const PhysicsBody* b = recordOf(object);
        Collider* c = b ? b->colliderAt(childIndex) : nullptr;
        return c && (CollisionLayers::bit(stateOf(*c).layer) & mask) != 0 ? c : nullptr;
    }
    Collider* struck(const btCollisionObject* object,
                     const btCollisionWorld::LocalShapeInfo* shapeInfo) const {
        return struck(object, shapeInfo ? shapeInfo->m_triangleIndex : -1);
    }
};

}  // namespace wattle
