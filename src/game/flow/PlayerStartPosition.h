#pragma once
// Places the player (the object tagged "Player") where this object stands, turned as it is.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PlayerStartPosition : public Component {
public:
    static void describe(TypeBuilder<PlayerStartPosition>& t);

protected:
    void onStart() override;
};

}  // namespace wattle
