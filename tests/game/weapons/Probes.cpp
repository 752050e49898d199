#include "Probes.h"

namespace wattle::test {

void HitProbe::describe(TypeBuilder<HitProbe>& t) {
    t.message("Damage", &HitProbe::Damage).message("Grenade", &HitProbe::Grenade);
}
WATTLE_COMPONENT(HitProbe);

void FlashProbe::describe(TypeBuilder<FlashProbe>& t) {
    t.message("FlashScreenRed", &FlashProbe::FlashScreenRed)
        .message("FlashScreenGreen", &FlashProbe::FlashScreenGreen);
}
WATTLE_COMPONENT(FlashProbe);

}  // namespace wattle::test
