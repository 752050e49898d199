/*
 * Components are copied one to one, with no change of axes or units. The float casts narrow
 * explicitly, as Bullet's scalar may be built as double.
 */
#pragma once
// Conversions between the engine's math types and Bullet's (physics internals only).
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace wattle {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform toBt(Vec3 p, Quat q) {
    // btTransform takes the rotation first, the reverse of this function's order.
    return btTransform(toBt(q), toBt(p));
}

}  // namespace wattle
