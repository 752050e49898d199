#pragma once
// A game world for the tests of the settings page and of what its values drive: the settings
// start from their defaults, and the hooks, the settings file's path and the values are let go
// when the test ends, so none reaches the next test.
#include "game/GameWorld.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsApply.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/UI_MoreOptions.h"

namespace wattle::test {

class SettingsPageWorldTest : public GameWorldTest {
protected:
    SettingsPageWorldTest() { GameSettings::current() = {}; }
    ~SettingsPageWorldTest() override {
        SettingsApply::of(*world) = {};
        gameSettingsPath().clear();
        GameSettings::current() = {};
    }
    // The title's settings page, opened as a player opens it.
    UI_MoreOptions& openSettingsPage() {
        world->scenes().loadNow("Title");
        frames(1);
        world->findComponent<TitleScreen>()->ButtonClick_GraphicsOptions();
        frames(1);
        UI_MoreOptions& page = *world->findComponent<UI_MoreOptions>(true);
        page.ButtonClicked_Open();
        frames(1);
        return page;
    }
};

}  // namespace wattle::test
