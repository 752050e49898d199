#pragma once
// Removes a spawned effect once DestroyTime seconds of scaled frame time have passed (so a paused
// game keeps it).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AutoDestroy : public Component {
public:
    float DestroyTime = 4;  // seconds left

    static void describe(TypeBuilder<AutoDestroy>& t);

protected:
    void onFrame() override;

private:
    bool gone_ = false;
};

}  // namespace wattle
