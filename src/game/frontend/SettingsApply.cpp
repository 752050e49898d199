#include "game/frontend/SettingsApply.h"

#include <memory>

#include "engine/core/World.h"

#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingRows.h"
#include "game/player/Crosshair.h"

namespace wattle {

SettingsApply& SettingsApply::of(World& world) {
    if (auto* h = world.service<SettingsApply>())
        return *h;
    return world.addService(std::make_unique<SettingsApply>());
}

void setCrosshairShown(bool on) {
    Crosshair::Enabled = on;
}

void applySetting(World& world, const SettingRow& row, const GameSettings& s) {
    SettingsApply& h = SettingsApply::of(world);
    if (row.isNumber()) {
        if (!row.numberHook)
            return;
        if (const auto& hook = h.*row.numberHook)
            hook(s.*row.number);
    } else if (row.flagHook) {
        if (const auto& hook = h.*row.flagHook)
            hook(s.*row.flag);
    }
}

void applyGameSettings(World& world, const GameSettings& s) {
    for (const SettingRow& row : kSettingRows) applySetting(world, row, s);
}

}  // namespace wattle
