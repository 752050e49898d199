#pragma once
// The component of kind T on an object when it is there and enabled: what the canvas lays out
// and draws.
#include "engine/core/SceneObject.h"

namespace wattle {

template <class T>
T* active(const SceneObject& o) {
    T* t = o.get<T>();
    return t && t->enabled() ? t : nullptr;
}

}  // namespace wattle
