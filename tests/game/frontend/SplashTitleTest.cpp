// The splash timeline and its next scene, and the title screen's score line, its first frame set
// out as it stays, its Play with the delay, the space key, More Games, the question before
// quitting and the instant play button.
#include "engine/core/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/frontend/NumberFormat.h"
#include "game/frontend/SplashScreen.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/Title_PlayButton.h"
#include "platform/AddressOpener.h"
#include "platform/AppExit.h"

namespace wattle::test {
namespace {

// Checks the screens shown before play: the splash both by direct calls to its timeline and by
// running frames, and the title screen by its button handlers and by keys. Values placed in the
// global record or the preference store before a scene opens are what the new screen picks up.
// Results are read from widgets, log lines, counted sounds and the name of the current scene.
// Delays are counted in frames of 1/60 s, so a check just before and one just after a limit pin
// its length.
class Splash : public GameWorldTest {
protected:
    // Runs no frame, so a caller can look at what creating the splash did before its first step.
    SplashScreen& open() {
        world->scenes().loadNow("Splash");
        return *world->findComponent<SplashScreen>(true);
    }
    float kelvore(SplashScreen& s) { return s.KelvoreSplash->alpha; }
    float mirthwane(SplashScreen& s) { return s.MirthwaneSplash->alpha; }
};

TEST_F(Splash, StartUpLoadsTheSettingsAndTakesThePlayerHandle) {
    PrefStore::instance().setInt("HighScore", 777);
    PrefStore::instance().setInt("InvertY", 1);
    // Emptied so that the splash has to find the player by itself.
    GlobalVars::player = nullptr;
    // Set to the opposite of what is expected, so that the check below proves the splash cleared
    // it.
    GlobalVars::ShowMobileControls = true;
    SplashScreen& s = open();
    EXPECT_EQ(GlobalVars::HighScore, 777) << "loaded when the splash is created";
    EXPECT_EQ(GlobalVars::InvertY, 1);
    EXPECT_EQ(GlobalVars::player, player);
    frames(2);  // the first physics step
    EXPECT_FALSE(GlobalVars::ShowMobileControls);
    EXPECT_GT(kelvore(s), 0) << "fading in";
    EXPECT_EQ(mirthwane(s), 0);
}

// Calls the timeline with chosen times instead of waiting for them, which lets each row sit
// exactly on a boundary or just past it.
TEST_F(Splash, TheTimelineBoundariesBelongAsWritten) {
    SplashScreen& s = open();
    frames(1);
    // Alpha moves by one per second, so each fading step changes it by 0.02.
    const float dt = 0.02f;
    struct Case {
        float t;
        // Alphas set before the call, often to values the splash would not have at that time. They
        // tell a fade, which adds to the value, from a hold, which replaces it: from 0.5 the first
        // gives 0.52 and the second 1.
        float kelvoreBefore, mirthwaneBefore;
        float kelvoreAfter, mirthwaneAfter;
    };
    // The times 1, 3, 5, 8 and 9 all belong to a fade, whether it ends or begins there; a hold
    // covers only what lies strictly between. The fades do not clamp, as the row at 5 s shows.
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 0.52f, 0.0f},    // still fading in
        {1.01f, 0.5f, 0.0f, 1.0f, 0.0f},    // held
        {3.0f, 1.0f, 0.0f, 0.98f, 0.02f},   // the cross-fade begins
        {5.0f, 0.0f, 1.5f, -0.02f, 1.52f},  // still cross-fading, past the ends
        {5.01f, 0.3f, 0.3f, 0.0f, 1.0f},    // held
        {8.0f, 0.0f, 1.0f, 0.0f, 0.98f},    // the fade-out begins
        {9.0f, 0.0f, 0.1f, 0.0f, 0.08f},    // still fading out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        s.KelvoreSplash->alpha = c.kelvoreBefore;
        s.MirthwaneSplash->alpha = c.mirthwaneBefore;
        s.timelineAt(c.t, dt);
        EXPECT_NEAR(kelvore(s), c.kelvoreAfter, 1e-6);
        EXPECT_NEAR(mirthwane(s), c.mirthwaneAfter, 1e-6);
        EXPECT_FALSE(world->scenes().switchPending()) << "nothing loads until after 9 s";
    }
    // The last row left alpha at 0.08, so one more fading step would give 0.06; past 9 s it is set
    // to 0 outright and the switch is requested.
    s.timelineAt(9.001f, dt);
    EXPECT_EQ(mirthwane(s), 0);
    EXPECT_TRUE(world->scenes().switchPending());
}

TEST_F(Splash, TheNextSceneFollowsTheControllerCountAfterNineSeconds) {
    for (int controllers : {0, 1, 2}) {
        SCOPED_TRACE(controllers);
        open();
        // Set after the splash exists, so the count must be read when the next scene is chosen and
        // not at creation.
        player->setControllerCount(controllers);
        frames(1);
        // 9 s of physics time in 1/60 s frames: still the splash just before, the next scene
        // just after.
        frames(535);
        // 536 frames have run, about 8.93 s; the ten that follow bring it to 9.1 s.
        EXPECT_EQ(scene(), "Splash");
        frames(10);
        EXPECT_EQ(scene(), controllers >= 1 ? "ControllerMapper" : "Title");
    }
}

TEST(NumberFormat, GroupsDigitsAsTheLocaleSays) {
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        // The byte 3 is a group size, not the digit, and the last size given repeats to the left.
        std::string do_grouping() const override { return "\3"; }
    };
    struct Indian : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        // Three digits first, then groups of two: 12345678 splits into 678, 45, 23 and 1.
        std::string do_grouping() const override { return "\3\2"; }
    };
    // The locale takes over the facet and deletes it with the last locale that uses it, so the new
    // needs no delete here.
    std::locale english(std::locale::classic(), new Grouping);
    std::locale indian(std::locale::classic(), new Indian);
    struct Case {
        long long value;
        const std::locale& locale;
        const char* text;
    };
    const Case cases[] = {
        {0, english, "0"},
        {999, english, "999"},
        {5000, english, "5,000"},
        {12345, english, "12,345"},
        {-1234567, english, "-1,234,567"},
        {12345, std::locale::classic(), "12345"},
        {12345678, indian, "1,23,45,678"},
    };
    for (const Case& c : cases) EXPECT_EQ(groupDigits(c.value, c.locale), c.text) << c.value;
    EXPECT_EQ(fillFormat("High Score: {0:n0}", 1234567, english), "High Score: 1,234,567");
    EXPECT_EQ(fillFormat("{0} FPS", 60, english), "60 FPS");
}

class Title : public GameWorldTest {
protected:
    TitleScreen& open() {
        world->scenes().loadNow("Title");
        frames(1);
        return *world->findComponent<TitleScreen>(true);
    }
    // Holds the key for one frame. The release is only seen by the next frame the caller runs, so
    // two presses need a frame between them.
    void pressSpace() {
        ActionInput::of(*world).setKey("space", true);
        frames(1);
        ActionInput::of(*world).setKey("space", false);
    }
};

TEST_F(Title, OpeningShowsTheBestScoreAndVersionAndSaves) {
    GlobalVars::ShowMobileControls = true;
    GlobalVars::HighScore = 0;
    TitleScreen& t = open();
    EXPECT_EQ(t.HighScore->text, "High Score: 0");
    EXPECT_FALSE(GlobalVars::ShowMobileControls);
    EXPECT_FALSE(t.GraphicsSettings->shown());
    EXPECT_FALSE(t.LoadingScreen->shown());
    EXPECT_EQ(t.VersionText->text.rfind("Version 0.", 0), 0u) << t.VersionText->text;
    EXPECT_EQ(logCount("Review prompt: no app store on this platform, nothing asked"), 1);
    // The fallback of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(PrefStore::instance().getInt("HighScore", -1), 0) << "saved on opening";
}

// Reached by a scene switch (the splash's, the weapon selection's Back), the title is set out by
// the end of the frame that builds it: the frame first drawn, and tapped, shows neither the
// options panel nor the loading screen, and its buttons are where they stay.
TEST_F(Title, TheFrameThatBringsItIsTheTitleAsItStays) {
    (void)Fonts::of(*world).load({});
    world->scenes().loadNow("Splash");
    frames(1);
    world->scenes().load("Title");
    frames(1);
    ASSERT_EQ(scene(), "Title");
    TitleScreen& t = *world->findComponent<TitleScreen>(true);
    EXPECT_FALSE(t.GraphicsSettings->shown());
    EXPECT_FALSE(t.LoadingScreen->shown());
    Canvas& canvas = Canvas::of(*world);
    canvas.layout(*world, 1280, 720);
    const ScreenRect first = *canvas.rectOf(*world->find("Title Screen/Options"));
    frames(3);
    canvas.layout(*world, 1280, 720);
    const ScreenRect settled = *canvas.rectOf(*world->find("Title Screen/Options"));
    EXPECT_EQ(first.x, settled.x);
    EXPECT_EQ(first.y, settled.y);
}

TEST_F(Title, PlayTwiceDuringTheDelayDoesNotExtendIt) {
    TitleScreen& t = open();
    GlobalVars::Score = 4321;  // an earlier game's score carries over
    t.ButtonClick_Play();
    frames(30);
    // Spoiled on purpose, so that the second press shows it sets the level and the lives again.
    GlobalVars::Level = 5;
    GlobalVars::Lives = 0;
    t.ButtonClick_Play();
    EXPECT_EQ(GlobalVars::Level, 1);
    EXPECT_EQ(GlobalVars::Lives, 3);
    EXPECT_EQ(played("Click"), 2);
    EXPECT_EQ(logCount("Play Clicked"), 2);
    EXPECT_TRUE(t.LoadingScreen->shown());
    // Brings the count to 59 frames since the first press, and two more pass the full second. Had
    // the second press restarted the delay, the title would stay until about frame 90.
    frames(29);
    EXPECT_EQ(scene(), "Title");
    frames(2);
    EXPECT_EQ(scene(), "WeaponSelect") << "one second after the first press";
    EXPECT_EQ(GlobalVars::Score, 4321);
}

TEST_F(Title, TheSpaceKeyPlaysAndTheOptionsChoicesStayUncommitted) {
    TitleScreen& t = open();
    t.ButtonClick_GraphicsOptions();
    EXPECT_TRUE(t.GraphicsSettings->shown());
    EXPECT_EQ(logCount("Graphics Options Clicked"), 1);
    // The graphics panel is still open, and the key starts the game all the same.
    pressSpace();
    EXPECT_EQ(logCount("Play Clicked"), 1);
    EXPECT_TRUE(t.gameStarting());
    frames(61);
    EXPECT_EQ(scene(), "WeaponSelect");
}

TEST_F(Title, MoreGamesOpensTheStoreAddressAndStays) {
    TitleScreen& t = open();
    t.ButtonClick_MoreGames();
    EXPECT_EQ(logCount("More Games Clicked"), 1);
    EXPECT_EQ(logCount("Would open " + t.MoreGamesUri), 1);
    EXPECT_EQ(played("Click"), 1);
    frames(5);
    EXPECT_EQ(scene(), "Title");
    EXPECT_FALSE(t.gameStarting());
}

TEST_F(Title, WhereNothingCanOpenTheStoreOneLineSaysSo) {
    struct Refusing : AddressOpener {
        bool open(const std::string&) override { return false; }
    };
    TitleScreen& t = open();
    EXPECT_EQ(t.StatusText->text, "");
    world->setService<AddressOpener>(std::make_unique<Refusing>());
    t.ButtonClick_MoreGames();
    world->setService<AddressOpener>(std::make_unique<LoggingAddressOpener>());
    EXPECT_EQ(t.StatusText->text, t.CannotOpenText);
    t.ButtonClick_MoreGames();  // the logging opener hands it on
    EXPECT_EQ(t.StatusText->text, "") << "the line goes once an address is opened";
    EXPECT_EQ(logCount("More Games Clicked"), 2);
}

TEST_F(Title, QuitAndEscapeAskFirstAndOnlyYesEndsTheProgram) {
    TitleScreen& t = open();
    ASSERT_TRUE(t.QuitButton && t.QuitDialog);
    EXPECT_TRUE(t.QuitButton->shown()) << "a desktop offers its own Quit";
    EXPECT_FALSE(t.QuitDialog->shown());
    // The release gets a frame of its own, so that the next call counts as a new press and not as
    // a key still held.
    auto pressEscape = [&] {
        ActionInput::of(*world).setKey("escape", true);
        frames(1);
        ActionInput::of(*world).setKey("escape", false);
        frames(1);
    };
    pressEscape();
    EXPECT_TRUE(t.QuitDialog->shown());
    pressEscape();
    EXPECT_FALSE(t.QuitDialog->shown()) << "a second Escape takes the question back";
    t.ButtonClick_Quit();
    EXPECT_TRUE(t.QuitDialog->shown());
    t.ButtonClick_QuitCancel();
    EXPECT_FALSE(t.QuitDialog->shown());
    EXPECT_FALSE(takeAppExitRequest()) << "asking is not quitting";
    t.ButtonClick_GraphicsOptions();
    pressEscape();
    EXPECT_FALSE(t.QuitDialog->shown()) << "the options panel keeps Escape";
    t.ButtonClick_Quit();
    t.ButtonClick_QuitConfirm();
    // Taking the request also clears it, so none is left for a later test.
    EXPECT_TRUE(takeAppExitRequest());
    EXPECT_FALSE(takeAppExitRequest()) << "one request, taken once";
}

TEST_F(Title, TheInstantPlayButtonLoadsAtOnceAlsoBesideTheTitleScreen) {
    open();
    // Both components answer the same press: the title screen begins its one-second delay, while
    // this one requests the scene at once and so gets there first.
    SceneObject& o = world->createObject("Instant Play");
    o.add<Title_PlayButton>();
    frames(1);
    GlobalVars::Level = 9;
    pressSpace();
    EXPECT_EQ(GlobalVars::Level, 1);
    frames(1);
    EXPECT_EQ(scene(), "WeaponSelect") << "no delay";
    EXPECT_EQ(played("Click"), 1) << "only the title screen's own Play clicks";
}

}  // namespace
}  // namespace wattle::test
