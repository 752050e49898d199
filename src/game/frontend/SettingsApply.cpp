#include "game/frontend/SettingsApply.h"

#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingRows.h"
#include "game/player/Crosshair.h"

namespace wattle {

SettingsApply& SettingsApply::hooks() {
    static SettingsApply h;
    return h;
}

void setCrosshairShown(bool on) {
    Crosshair::Enabled = on;
}

void applySetting(const SettingRow& row, const GameSettings& s) {
    SettingsApply& h = SettingsApply::hooks();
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

void applyGameSettings(const GameSettings& s) {
    for (const SettingRow& row : kSettingRows) applySetting(row, s);
}

}  // namespace wattle
