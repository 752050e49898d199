#pragma once
// On the hand and forearm that hold a weapon model: shown only while the model is in the
// player's hand (below a camera), so the same model stands bare on the weapon-selection pedestal.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class HeldOnlyInHand : public Component {
public:
    static void describe(TypeBuilder<HeldOnlyInHand>& t);

protected:
    void onStart() override;
};

}  // namespace wattle
