// The level controller's frame: the completion bonus (paid once, saved), death with its timer
// and lives, pause on release, the knives running out, and every way out of the level leaving
// time running and the game unpaused.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/UI_LevelComplete.h"
#include "game/flow/UI_PauseMenu.h"

namespace wattle::test {
namespace {

// Starts a level, sets the global health, turkey, ammunition or life counts by hand, and runs a
// frame so that the level controller reacts to them. What it did is read back from the score, the
// lives, the log, the panels and the scene name. The globals outlive a level start, so the tables
// of cases set what they need and compare the growth of the score. kFrame is the length of a
// frame, used to foresee when the death timer ends.
constexpr float kFrame = 1.0f / 60;

// The inherited names are made public for the lambdas of the last test: they get a LevelRules
// reference, and a TEST_F class, being derived from this one, may reach protected members only
// through its own type.
class LevelRules : public GameWorldTest {
public:
    using GameWorldTest::logCount;
    using GameWorldTest::player;
    using GameWorldTest::tap;
    using WorldTest::frames;
    using WorldTest::world;

    GameController& controller() { return *world->findComponent<GameController>(true); }
    UI_LevelComplete& panel() { return *world->findComponent<UI_LevelComplete>(true); }
    SceneObject& pauseMenu() { return *controller().PauseMenu.get(); }
    void removeKits() {
        for (const char* tag : {"MedKit", "Ammo"})
            for (SceneObject* kit : world->findAllWithTag(tag)) world->destroy(*kit);
        // The frame lets the destruction take effect before the kits are counted for the bonus.
        frames(1);
    }
    void clickPause(const char* button) {
        // Shown directly, so a test can click a button without pausing first and without running a
        // frame.
        pauseMenu().setShown(true);
        Button* b = world->find(std::string("PauseMenu/") + button)->get<Button>();
        ASSERT_TRUE(b->click());
    }
    void clickDone() {
        Button* done = world->find("LevelComplete/Done")->get<Button>();
        ASSERT_TRUE(done->click());
    }
    // Runs frames until the next one resolves the death (the timer runs out in it).
    void runUntilDeathIsDue() {
        for (int i = 0; i < 1000; ++i) {
            float left = controller().deadTimer();
            // Takes a frame off a copy of the timer and stops before running the frame that would
            // reach zero. With 0.02 s left, 0.02 - 0.0167 is above 0 and a frame runs; with 0.0033
            // s left it returns, and the caller can still act ahead of that frame.
            left -= kFrame;
            if (left <= 0)
                return;
            frames(1);
        }
        FAIL() << "the death timer never ran out";
    }
};

TEST_F(LevelRules, TheCompletionBonusIsHealthAmmunitionAndKitsLeft) {
    struct Case {
        const char* what;
        int weapon;
        float health;
        int ammo2;  // -1: as the level start left it
        bool kitsLeft;
        // Health counts five points each, cut to a whole number: 64.5 gives 322. Ammunition counts
        // by the shot: 12 MP5 rounds at 10 give 120, 8 SVD shots at 37 give 296. A medkit adds 500
        // and an ammunition kit 300.
        int bonus;
    } cases[] = {
        {"MP5, 64.5 health, 12 of 30", GameController::WPN_MP5, 64.5f, 12, false, 322 + 120},
        {"3 knives left, 50 each", GameController::WPN_Knife, 100, 3, false, 500 + 150},
        {"Remington, 37 a shot", GameController::WPN_Remington, 100, 5, false, 500 + 185},
        {"SVD, 37 a shot", GameController::WPN_SVD, 100, 8, false, 500 + 296},
        {"no second weapon: 100 of 100", GameController::WPN_None, 100, -1, false, 500 + 300},
        // Two medkits and one ammunition kit still lying in the level.
        {"kits left", GameController::WPN_MP5, 100, 30, true, 500 + 300 + 2 * 500 + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalVars::SecondWeapon = c.weapon;
        GlobalVars::Ammo2 = GlobalVars::Ammo2Max = 100;  // as after program start
        startLevel("GameMarkers");
        if (!c.kitsLeft)
            removeKits();
        GlobalVars::PlayerHealth = c.health;
        if (c.ammo2 >= 0)
            GlobalVars::Ammo2 = c.ammo2;
        int before = GlobalVars::Score;
        int fanfares = played("LevelComplete");
        GlobalVars::Turkeys = 0;
        frames(1);
        EXPECT_EQ(GlobalVars::Score - before, c.bonus);
        EXPECT_TRUE(panel().showing());
        EXPECT_EQ(played("LevelComplete"), fanfares + 1);
        // The turkey count is still 0 in these frames, so the completion condition goes on holding
        // and a second payment would show.
        frames(10);
        EXPECT_EQ(GlobalVars::Score - before, c.bonus) << "paid once";
    }
}

TEST_F(LevelRules, CompletionSavesTheNewHighScore) {
    startLevel("Level1");
    // 4900 + 300 for full ammunition is already 5200, so the bonus takes the score past 5000.
    GlobalVars::Score = 4900;
    GlobalVars::Turkeys = 0;
    frames(1);
    ASSERT_GT(GlobalVars::HighScore, 5000);
    std::ifstream in(prefsPath);
    // With exceptions off, malformed text gives a discarded value, so the next check fails instead
    // of the parser throwing.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["HighScore"], GlobalVars::HighScore);
}

TEST_F(LevelRules, CompletionComesBeforeADeathInTheSameFrame) {
    startLevel("Level1");
    int before = GlobalVars::Score;
    // No health left: the bonus is the ammunition (100 of 100 from program start) and the kits.
    int bonus = 300 + 300 * count("Ammo") + 500 * count("MedKit");
    GlobalVars::Turkeys = 0;
    // Both conditions hold in the one frame. Completion takes it; health is still 0 in the next
    // frame, and only then does the death cost a life.
    GlobalVars::PlayerHealth = 0;
    frames(1);
    EXPECT_TRUE(panel().showing());
    EXPECT_EQ(GlobalVars::Score - before, bonus);
    EXPECT_FALSE(controller().isDead());
    EXPECT_EQ(GlobalVars::Lives, 3);

    frames(1);
    EXPECT_TRUE(controller().isDead());
    EXPECT_EQ(GlobalVars::Lives, 2);
    EXPECT_EQ(played("PlayerDeath"), 1);
    // Without Done within the two seconds, the same level again.
    frames(110);
    // The death frame and 110 more make 111 / 60 = 1.85 s, short of the two seconds; 15 more make
    // 2.1 s.
    EXPECT_EQ(scene(), "Level1");
    frames(15);
    EXPECT_EQ(scene(), "WeaponSelect");
    EXPECT_EQ(GlobalVars::Level, 1);
}

TEST_F(LevelRules, DoneShowsTheLoadingScreenThenGoesToTheNextLevel) {
    GlobalVars::Level = 4;
    startLevel("Level1");
    GlobalVars::Turkeys = 0;
    frames(1);
    SceneObject* loading = panel().LoadingScreen.get();
    EXPECT_FALSE(loading->shown());
    // The click acts at once but the scene changes only in the next frame, so the state between
    // the two can be checked.
    clickDone();
    EXPECT_TRUE(loading->shown()) << "before the next scene starts to load";
    EXPECT_EQ(GlobalVars::Level, 5);
    clickDone();  // a second click before the scene changes takes no second level
    EXPECT_EQ(GlobalVars::Level, 5);
    frames(1);
    EXPECT_EQ(scene(), "WeaponSelect");
}

TEST_F(LevelRules, ADeathCostsALifeAndTheFourthEndsTheGame) {
    struct Case {
        // The count after the death; the case starts one higher. Going from 1 to 0 still grants
        // another try, and only going from 0 to -1 ends the game.
        int lives;
        const char* next;
        bool titleLine;
    } cases[] = {{3, "WeaponSelect", false}, {0, "WeaponSelect", false}, {-1, "Title", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("lives after the death " + std::to_string(c.lives));
        Log::clear();
        GlobalVars::Lives = c.lives + 1;
        startLevel("Level1");
        GlobalVars::PlayerHealth = -5;
        frames(1);
        EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, 0);
        EXPECT_EQ(GlobalVars::Lives, c.lives);
        // The fader is held red for the whole wait.
        Image* overlay = world->findWithTag("Fader")->get<Image>();
        // 61 frames are about half of the two-second wait; the 70 after them bring it to 131, past
        // its end.
        frames(60);
        EXPECT_TRUE(overlay->enabled());
        EXPECT_EQ(overlay->color, (Color{1, 0, 0, 0.5f}));
        frames(70);
        EXPECT_EQ(scene(), c.next);
        EXPECT_EQ(logCount("Loading Title Screen"), c.titleLine ? 1 : 0);
        EXPECT_EQ(GlobalVars::Lives, c.lives);
    }
}

TEST_F(LevelRules, PauseTogglesOnReleaseAndHoldsTheDeathTimer) {
    startLevel("Level1");
    player->setAction("Pause", true);
    frames(20);
    EXPECT_FALSE(GlobalVars::Paused) << "held, not yet released";
    player->setAction("Pause", false);
    frames(1);
    EXPECT_TRUE(GlobalVars::Paused);
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 0);
    EXPECT_TRUE(pauseMenu().shown());
    EXPECT_EQ(logCount("Paused"), 1);
    tap("Pause");
    EXPECT_FALSE(GlobalVars::Paused);
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1);
    EXPECT_FALSE(pauseMenu().shown());
    EXPECT_EQ(logCount("Unpaused"), 1);

    GlobalVars::PlayerHealth = 0;
    frames(30);
    tap("Pause");
    ASSERT_TRUE(GlobalVars::Paused);
    float left = controller().deadTimer();
    // Ten seconds' worth of frames, five times the death wait: the timer must stand still at time
    // scale 0. About 1.5 s of it are left, which the 100 frames after the second tap cover.
    frames(600);
    EXPECT_FLOAT_EQ(controller().deadTimer(), left);
    EXPECT_EQ(scene(), "Level1");
    tap("Pause");
    frames(100);
    EXPECT_EQ(scene(), "WeaponSelect");
}

TEST_F(LevelRules, TheKnivesRunningOutBringThePistolBackButAnEmptyGunDoesNot) {
    GlobalVars::SecondWeapon = GameController::WPN_Knife;
    startLevel("Level1");
    ASSERT_TRUE(GameController::UsingSecondWeapon);
    GlobalVars::Ammo2 = 0;
    frames(1);
    EXPECT_FALSE(GameController::UsingSecondWeapon);
    EXPECT_EQ(GlobalVars::WeaponObject->name(), "Pistol");
    EXPECT_FLOAT_EQ(GlobalVars::CurrentGunDamage, 20);

    GlobalVars::SecondWeapon = GameController::WPN_MP5;
    startLevel("Level1");
    GlobalVars::Ammo2 = 0;
    // With Ammo2 and Clips both at 0 the MP5 still stays in hand, unlike the knife, which gives
    // way to the pistol.
    GlobalVars::Clips = 0;
    frames(10);
    EXPECT_TRUE(GameController::UsingSecondWeapon);
    EXPECT_EQ(GlobalVars::WeaponObject->name(), "MP5");
}

// However the level is left, the next scene starts with time running and the game unpaused, so
// the weapon-selection screen's waits always run.
TEST_F(LevelRules, EveryWayOutLeavesTimeRunningAndTheGameUnpaused) {
    struct Case {
        const char* way;
        // A plain function pointer, so the lambdas capture nothing and work through the fixture
        // passed in.
        void (*leave)(LevelRules&);
        const char* next;
    } cases[] = {
        {"Done after completing while paused",
         [](LevelRules& t) {
             t.tap("Pause");
             GlobalVars::Turkeys = 0;
             t.frames(1);
             t.clickDone();
         },
         "WeaponSelect"},
        {"paused on the level-complete panel, then Done",
         [](LevelRules& t) {
             GlobalVars::Turkeys = 0;
             t.frames(1);
             t.tap("Pause");
             EXPECT_TRUE(GlobalVars::Paused);
             EXPECT_TRUE(t.pauseMenu().shown());
             t.clickDone();
         },
         "WeaponSelect"},
        {"Quit on the level-complete panel",
         [](LevelRules& t) {
             GlobalVars::Turkeys = 0;
             t.frames(1);
             t.tap("Pause");
             t.clickPause("Quit");
         },
         "Title"},
        {"Quit in the frame a death reloads the level: the first way out wins",
         [](LevelRules& t) {
             GlobalVars::PlayerHealth = 0;
             t.frames(1);
             t.runUntilDeathIsDue();
             t.clickPause("Quit");  // the next frame's death timer would reload the level
             EXPECT_EQ(t.logCount("Game Quit"), 1);
         },
         "Title"},
        {"a reload before Quit in one frame: the reload wins, no quit is logged",
         [](LevelRules& t) {
             // Both ask for a scene before a frame has run; the first request stands, and
             // ReturnToTitle then logs nothing.
             t.controller().ReloadLevel();
             t.world->findComponent<UI_PauseMenu>(true)->ReturnToTitle();
             EXPECT_EQ(t.logCount("Game Quit"), 0);
         },
         "WeaponSelect"},
        {"pause released in the frame the death is resolved",
         [](LevelRules& t) {
             GlobalVars::PlayerHealth = 0;
             t.frames(1);
             t.runUntilDeathIsDue();
             // Pressed and released with no frame between, so the release falls in the frame that
             // resolves the death. A pause taken there must not stop time in the next scene.
             t.player->setAction("Pause", true);
             t.player->setAction("Pause", false);
         },
         "WeaponSelect"},
        {"game over with pause released as the death is resolved",
         [](LevelRules& t) {
             GlobalVars::Lives = 0;
             GlobalVars::PlayerHealth = 0;
             t.frames(1);
             t.runUntilDeathIsDue();
             t.player->setAction("Pause", true);
             t.player->setAction("Pause", false);
         },
         "Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Log::clear();
        GlobalVars::Lives = 3;
        startLevel("Level1");
        c.leave(*this);
        // This one frame resolves a death that is due and carries out the scene change asked for.
        frames(1);
        EXPECT_EQ(scene(), c.next);
        EXPECT_FLOAT_EQ(world->clock().timeScale(), 1);
        EXPECT_FALSE(GlobalVars::Paused);
    }
}

}  // namespace
}  // namespace wattle::test
