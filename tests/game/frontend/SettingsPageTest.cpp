// The settings page beyond the four saved keys: each setting saved by Done, back after a restart,
// handed to its hook, and a damaged file answered with the defaults and one log line.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/SettingRows.h"
#include "game/frontend/SettingsPageWorld.h"
#include "game/player/Crosshair.h"

namespace wattle::test {
namespace {

class SettingsPage : public SettingsPageWorldTest {
protected:
    SettingsPage() {
        path = settingsPathBeside(prefsPath.string());
        fs::remove(path);
        gameSettingsPath() = path;
    }
    ~SettingsPage() override {
        std::error_code ec;
        fs::remove(path, ec);
        for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            if (e.path().filename().string().rfind("settings.json.damaged", 0) == 0)
                fs::remove(e.path(), ec);
    }
    void write(const std::string& text) { std::ofstream(path) << text; }
    std::string path;
};

TEST_F(SettingsPage, EachSettingIsSavedByDoneAndBackAfterARestart) {
    GlobalVars::HighScore = 9999;  // saved by the title screen as it opens
    std::vector<std::string> applied;
    SettingsApply& h = SettingsApply::of(*world);
    auto note = [&](const char* what) {
        return [&applied, what](auto v) {
            applied.push_back(what + std::string("=") + std::to_string(v));
        };
    };
    h.masterVolume = note("master");
    h.effectsVolume = note("effects");
    h.lookSensitivity = note("look");
    h.stickDeadZone = note("deadzone");
    h.fieldOfView = note("fov");
    h.fullscreen = note("fullscreen");
    h.vsync = note("vsync");

    UI_MoreOptions& page = openSettingsPage();
    EXPECT_TRUE(world->findComponent<TitleScreen>()->GraphicsSettings->shown())
        << "the panel's own widgets stay";
    EXPECT_FLOAT_EQ(page.FieldOfView->value, 60);
    page.MasterVolume->setValue(0.25f);
    page.EffectsVolume->setValue(0.5f);
    page.LookSensitivity->setValue(2.0f);
    page.StickDeadZone->setValue(0.3f);
    page.FieldOfView->setValue(90);
    page.Fullscreen->setIsOn(true);
    page.VSync->setIsOn(false);
    ASSERT_TRUE(page.ShowCrosshair.get());
    EXPECT_TRUE(page.ShowCrosshair->isOn);
    page.ShowCrosshair->setIsOn(false);
    EXPECT_TRUE(Crosshair::Enabled) << "not before Done";
    // The volumes, the field of view and full screen act as they move (a browser grants full
    // screen only on the tap that asks); the rest waits for Done.
    EXPECT_EQ(applied,
              (std::vector<std::string>{"master=0.250000", "effects=1.000000", "master=0.250000",
                                        "effects=0.500000", "fov=90.000000", "fullscreen=1"}));
    applied.clear();
    page.ButtonClicked_Done();
    EXPECT_FALSE(page.object().shown());
    EXPECT_EQ(applied, (std::vector<std::string>{"master=0.250000", "effects=0.500000",
                                                 "look=2.000000", "deadzone=0.300000",
                                                 "fov=90.000000", "fullscreen=1", "vsync=0"}));
    EXPECT_FALSE(Crosshair::Enabled) << "the levels' crosshair goes with Done";

    GameSettings restored = loadGameSettings(path);  // a new run reads the file
    EXPECT_FLOAT_EQ(restored.masterVolume, 0.25f);
    EXPECT_FLOAT_EQ(restored.effectsVolume, 0.5f);
    EXPECT_FLOAT_EQ(restored.lookSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(restored.stickDeadZone, 0.3f);
    EXPECT_FLOAT_EQ(restored.fieldOfView, 90);
    EXPECT_TRUE(restored.fullscreen);
    EXPECT_FALSE(restored.vsync);
    EXPECT_FALSE(restored.crosshair);
    PrefStore::instance().open(prefsPath.string());
    EXPECT_EQ(PrefStore::instance().getInt("HighScore"), 9999) << "the four keys are untouched";
    EXPECT_FALSE(PrefStore::instance().hasKey("fieldOfView"));

    GameSettings::current() = restored;
    UI_MoreOptions& again = openSettingsPage();
    EXPECT_FLOAT_EQ(again.FieldOfView->value, 90) << "the page shows the run's settings";
    EXPECT_TRUE(again.Fullscreen->isOn);
    EXPECT_FALSE(again.ShowCrosshair->isOn);
}

TEST_F(SettingsPage, ADamagedFileGivesTheDefaultsWithOneLineAndIsKeptAside) {
    const std::string cases[] = {
        "{ not json",
        "[1, 2]",
        R"({"masterVolume": "loud"})",
        R"({"fullscreen": 1})",
        R"({"crosshair": "off"})",
        R"({"touchFireX": "left"})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Log::clear();
        write(text);
        EXPECT_EQ(loadGameSettings(path), GameSettings{});
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find("Settings file " + path), std::string::npos);
        EXPECT_FALSE(fs::exists(path));
        std::ifstream aside(path + ".damaged");
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text) << "kept unchanged";
        fs::remove(path + ".damaged");
    }
}

TEST_F(SettingsPage, OutOfRangeValuesAreBroughtIntoRangeAndUnknownKeysIgnored) {
    // Each number is brought to the nearer end of its range: 7 becomes 1, 10 becomes 50 and -1
    // becomes 0. This counts as no damage, so nothing is logged.
    write(R"({"masterVolume": 7, "fieldOfView": 10, "stickDeadZone": -1, "future": true})");
    GameSettings s = loadGameSettings(path);
    EXPECT_FLOAT_EQ(s.masterVolume, 1);
    EXPECT_FLOAT_EQ(s.fieldOfView, 50);
    EXPECT_FLOAT_EQ(s.stickDeadZone, 0);
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_EQ(loadGameSettings(path + ".missing"), GameSettings{});
}

// Walks the rows, so a new setting is covered as soon as it has one: each survives a save and a
// load away from its default, and a number beyond its range comes back at the nearer end.
TEST_F(SettingsPage, EveryRowIsSavedLoadedAndClamped) {
    GameSettings changed;
    nlohmann::json beyond = nlohmann::json::object();
    for (const SettingRow& row : kSettingRows) {
        if (row.isNumber()) {
            changed.*row.number = row.byDefault == row.lo ? row.hi : row.lo;
            beyond[row.key] = row.hi + 1;
        } else {
            changed.*row.flag = row.byDefault == 0;
        }
    }
    ASSERT_TRUE(saveGameSettings(path, changed));
    GameSettings loaded = loadGameSettings(path);
    for (const SettingRow& row : kSettingRows) {
        SCOPED_TRACE(row.key);
        if (row.isNumber())
            EXPECT_FLOAT_EQ(loaded.*row.number, changed.*row.number);
        else
            EXPECT_EQ(loaded.*row.flag, changed.*row.flag);
    }
    write(beyond.dump());
    GameSettings clamped = loadGameSettings(path);
    for (const SettingRow& row : kSettingRows) {
        if (row.isNumber()) {
            EXPECT_FLOAT_EQ(clamped.*row.number, row.hi) << row.key;
        }
    }
}

// A control's place is its three rows, by the control's key; the stick's resting ring is one.
TEST_F(SettingsPage, TheTouchLayoutIsKeptByControl) {
    GameSettings placed;
    ASSERT_TRUE(placed.setTouchPlace("Fire", {-120, 40, 1.25f}));
    ASSERT_TRUE(placed.setTouchPlace("Stick", {30, -20, 0.8f}));
    EXPECT_FALSE(placed.setTouchPlace("Jump", {1, 1, 1}));
    EXPECT_EQ(placed.touchPlace("Jump"), std::nullopt);
    EXPECT_EQ(placed.touchPlace("Reload"), TouchPlace{});
    ASSERT_TRUE(saveGameSettings(path, placed));
    const GameSettings loaded = loadGameSettings(path);
    EXPECT_EQ(loaded.touchPlace("Fire"), (TouchPlace{-120, 40, 1.25f}));
    EXPECT_EQ(loaded.touchPlace("Stick"), (TouchPlace{30, -20, 0.8f}));
}

TEST_F(SettingsPage, TheRebindingButtonOpensWhatTheProgramConnected) {
    UI_MoreOptions& page = openSettingsPage();
    page.ButtonClicked_Rebinding();
    EXPECT_EQ(logCount("Key and controller rebinding is not part of this build"), 1);
    int opened = 0;
    SettingsApply::of(*world).openRebinding = [&] { ++opened; };
    page.ButtonClicked_Rebinding();
    EXPECT_EQ(opened, 1);
}

TEST(SettingsPath, SitsBesideThePreferenceFile) {
    EXPECT_EQ(settingsPathBeside("/home/a/.local/share/Wattle/prefs.json"),
              "/home/a/.local/share/Wattle/settings.json");
    // Any name other than prefs.json keeps its stem in the result, so runs with their own
    // preference files in one directory do not share settings.
    EXPECT_EQ(settingsPathBeside("/tmp/run/level.json"), "/tmp/run/level.settings.json");
}

}  // namespace
}  // namespace wattle::test
