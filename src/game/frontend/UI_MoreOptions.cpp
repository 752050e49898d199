#include "game/frontend/UI_MoreOptions.h"

#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsApply.h"

namespace wattle {

void UI_MoreOptions::onActivate() {
    fill();
}

// The widgets show the settings of this run, set without raising their change events.
void UI_MoreOptions::fill() {
    const GameSettings& s = GameSettings::current();
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = kSettingRows[i];
        if (row.isNumber()) {
            if (Slider* w = Widgets[i].slider.get())
                w->setValueWithoutNotify(s.*row.number);
        } else if (Toggle* w = Widgets[i].toggle.get()) {
            w->setIsOnWithoutNotify(s.*row.flag);
        }
    }
}

void UI_MoreOptions::read(std::size_t i, GameSettings& s) const {
    const SettingRow& row = kSettingRows[i];
    const SettingWidget& widget = Widgets[i];
    if (row.isNumber()) {
        if (Slider* w = widget.slider.get())
            s.*row.number = w->value;
    } else if (Toggle* w = widget.toggle.get()) {
        s.*row.flag = w->isOn;
    }
}

void UI_MoreOptions::click() {
    if (AudioPlayer* audio = object().get<AudioPlayer>())
        audio->playOneShot(ClickSound);
}

void UI_MoreOptions::actLive(std::string_view operation) {
    GameSettings& s = GameSettings::current();
    auto live = [operation](const SettingRow& row) {
        return row.liveOperation && operation == row.liveOperation;
    };
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (live(kSettingRows[i]))
            read(i, s);
    s.clampToRanges();
    for (const SettingRow& row : kSettingRows)
        if (live(row))
            applySetting(world(), row, s);
}

void UI_MoreOptions::ButtonClicked_Open() {
    object().setShown(true);
    click();
}

void UI_MoreOptions::ButtonClicked_Rebinding() {
    click();
    if (const auto& open = SettingsApply::of(world()).openRebinding)
        open();
    else
        logWarning("Key and controller rebinding is not part of this build");
}

void UI_MoreOptions::ButtonClicked_Done() {
    click();
    GameSettings s = GameSettings::current();
    for (std::size_t i = 0; i < kSettingCount; ++i) read(i, s);
    s.clampToRanges();
    GameSettings::current() = s;
    applyGameSettings(world(), s);
    object().setShown(false);
    if (!gameSettingsPath().empty())
        saveGameSettings(gameSettingsPath(), s);
}

void UI_MoreOptions::describe(TypeBuilder<UI_MoreOptions>& t) {
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = kSettingRows[i];
        if (!row.widget)
            continue;  // set by a page of its own
        if (row.isNumber())
            t.fieldAt<ComponentRef<Slider>>(
                row.widget, [i](UI_MoreOptions & p) -> auto& { return p.Widgets[i].slider; });
        else
            t.fieldAt<ComponentRef<Toggle>>(
                row.widget, [i](UI_MoreOptions & p) -> auto& { return p.Widgets[i].toggle; });
    }
    t.field("ClickSound", &UI_MoreOptions::ClickSound)
        .operation("ButtonClicked_Open", &UI_MoreOptions::ButtonClicked_Open)
        .operation("ButtonClicked_Rebinding", &UI_MoreOptions::ButtonClicked_Rebinding)
        .operation("ButtonClicked_Done", &UI_MoreOptions::ButtonClicked_Done);
    // One operation for each live group the rows name.
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const char* op = kSettingRows[i].liveOperation;
        bool first = op != nullptr;
        for (std::size_t j = 0; first && j < i; ++j)
            first = !kSettingRows[j].liveOperation ||
                    std::string_view(op) != kSettingRows[j].liveOperation;
        if (first)
            t.operation(op, [op](UI_MoreOptions& p) { p.actLive(op); });
    }
}

WATTLE_COMPONENT(UI_MoreOptions);

}  // namespace wattle
