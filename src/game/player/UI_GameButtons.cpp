/*
 * Sets the visibility of three referenced button objects anew each frame from the GlobalVars
 * counts and the weapon in hand.
 */
#include "game/player/UI_GameButtons.h"

#include "engine/core/SceneObject.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
void show(const ObjectRef& ref, bool on) {
    // A reference that resolves to no object is skipped.
    if (SceneObject* o = ref.get())
        o->setShown(on);
}
}  // namespace

void UI_GameButtons::onFrame() {
    // The pistol needs no spare clips, so Reload hides only when the second weapon is in hand and
    // Clips is 0.
    show(Reload, GlobalVars::Clips > 0 || !WeaponInHand::UsingSecondWeapon);
    show(Grenades, GlobalVars::Grenades > 0);
    show(SwapWeapon, GlobalVars::SecondWeapon > 0);
}

void UI_GameButtons::describe(TypeBuilder<UI_GameButtons>& t) {
    t.field("Grenades", &UI_GameButtons::Grenades)
        .field("SwapWeapon", &UI_GameButtons::SwapWeapon)
        .field("Reload", &UI_GameButtons::Reload);
}

WATTLE_COMPONENT(UI_GameButtons);

}  // namespace wattle
