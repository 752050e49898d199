#pragma once
// The life of a spawned effect (bullet hits, explosions, healing): it plays its sound once, fades
// to nothing over `Time` seconds and is then removed. Scaled time, so a paused game holds it.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class EffectLife : public Component {
public:
    float Time = 1;  // seconds until removal
    ClipRef Sound;   // played once on the object's AudioPlayer when the effect starts

    static void describe(TypeBuilder<EffectLife>& t);

protected:
    void onCreate() override;
};

}  // namespace wattle
