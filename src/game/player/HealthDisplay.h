#pragma once
// Heads-up display: the health bar. The slider shows GlobalVars.PlayerHealth out of
// PlayerHealthMax, and its fill turns red below a quarter, yellow below a half, green above.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Slider;
class Image;

class HealthDisplay : public Component {
public:
    ComponentRef<Slider> TheSlider;
    ComponentRef<Image> Fill;
    ObjectRef Player;  // authored; nothing reads it

    static constexpr Color kRed{1, 0, 0, 1};
    static constexpr Color kYellow{1, 0.921569f, 0.0156863f, 1};
    static constexpr Color kGreen{0, 1, 0, 1};

    static void describe(TypeBuilder<HealthDisplay>& t);

protected:
    void onStart() override;
    void onFrame() override;
};

}  // namespace wattle
