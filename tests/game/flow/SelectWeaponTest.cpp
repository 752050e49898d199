// The weapon-selection screen in its real scene: the unlock table, the carousel, the two ways on,
// the layout and scene choice, and the background load up to the level's start.
#include <set>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/SelectWeapon.h"
#include "game/frontend/WeaponCard.h"

namespace wattle::test {
namespace {

class WeaponSelect : public GameWorldTest {
protected:
    WeaponSelect() { world->scenes().waitForBackgroundReads = true; }
    SelectWeapon& open(int level) {
        GlobalVars::Level = level;
        world->scenes().loadNow("WeaponSelect");
        frames(1);
        return *world->findComponent<SelectWeapon>(true);
    }
    bool selectable(SelectWeapon& s) {
        return s.SelectButton->object().shown() && s.SelectButton->interactable;
    }
};

TEST_F(WeaponSelect, TheUnlockTableByLevel) {
    struct Case {
        int level;
        int opensAt;           // carousel position on opening (-1: where it was left, here 0)
        int lastUnlocked;      // highest position that can be taken, -1 none
        bool selectShown;      // select caption and button, not the view ones
        const char* grenades;  // grenade caption
    };
    const Case cases[] = {
        {1, 0, -1, false, "2 grenades each level, 5 more from level 8"},
        {2, 0, -1, false, "2 grenades each level, 5 more from level 8"},
        {3, 0, 0, true, "2 grenades each level, 5 more from level 8"},
        {7, 2, 2, true, "2 grenades each level, 5 more from level 8"},
        {8, 3, 3, true, "2 grenades each level, 5 more from level 8"},
        {11, 5, 5, true, "Grenades Unlocked"},
    };
    const char* captions[] = {"Unlocks at Level 3", "Unlocks at Level 5", "Unlocks at Level 7",
                              "Unlocks at Level 8", "Unlocks at Level 9", "Unlocks at Level 11"};
    const char* names[] = {"MP5",    "Throwing knives", "SCAR", "Remington shotgun",
                           "MAC-10", "SVD rifle"};
    const int unlockLevels[] = {3, 5, 7, 8, 9, 11};
    const int damages[] = {25, 75, 25, 100, 25, 125};
    const int weapons[] = {GameController::WPN_MP5,   GameController::WPN_Knife,
                           GameController::WPN_Scar,  GameController::WPN_Remington,
                           GameController::WPN_MAC10, GameController::WPN_SVD};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TypeRegistry::instance().resetStatics();  // carousel back at 0
        GlobalVars::player = player;
        SelectWeapon& s = open(c.level);
        EXPECT_EQ(SelectWeapon::currentWeaponNumber(), c.opensAt);
        EXPECT_EQ(s.SelectText->shown(), c.selectShown);
        EXPECT_EQ(s.SelectButton->object().shown(), c.selectShown);
        EXPECT_EQ(s.ViewText->shown(), !c.selectShown);
        EXPECT_EQ(s.ViewButton->shown(), !c.selectShown);
        // Where only the pistol can be had, Continue is the one way on.
        EXPECT_EQ(s.SelectControls->findChild("Pistol Only")->shown(), c.selectShown);
        EXPECT_EQ(s.GrenadesText->text, c.grenades);
        EXPECT_EQ(s.LevelText->text, "Level: " + std::to_string(c.level));
        // Walk the whole carousel from position 0.
        while (SelectWeapon::currentWeaponNumber() != 0) s.CLICK_Right();
        for (int pos = 0; pos < 6; ++pos, s.CLICK_Right()) {
            SCOPED_TRACE("position " + std::to_string(pos));
            bool unlocked = pos <= c.lastUnlocked;
            EXPECT_EQ(s.weaponUnlocked(), unlocked);
            EXPECT_EQ(s.selectedWeapon(), unlocked ? weapons[pos] : 0);
            EXPECT_EQ(s.SelectButton->interactable, unlocked);
            EXPECT_EQ(s.UnlocksText->object().shown(), !unlocked);
            if (!unlocked) {
                EXPECT_EQ(s.UnlocksText->text, captions[pos]);
            }
            ASSERT_NE(s.currentWeaponObject(), nullptr);
            EXPECT_EQ(s.currentWeaponObject()->parent(), s.WeaponSlot.get());
            // The card beside the stand: name, unlock level, and the damage the weapon does.
            frames(1);
            WeaponCard* card = world->findComponent<WeaponCard>();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->NameText->text, names[pos]);
            EXPECT_EQ(card->UnlockedText->object().shown(), unlocked);
            if (unlocked) {
                EXPECT_EQ(card->UnlockedText->text,
                          "Unlocked at level " + std::to_string(unlockLevels[pos]));
            }
            EXPECT_EQ(card->NumberLines->children().front()->get<Text>()->text,
                      "Damage " + std::to_string(damages[pos]));
        }
        frames(1);  // destroys take effect at the end of the frame
        EXPECT_EQ(count("Weapon"), 1) << "the old model goes when the next one shows";
    }
}

TEST_F(WeaponSelect, TheCarouselWrapsAndKeepsItsPlaceBetweenVisits) {
    SelectWeapon& s = open(3);
    s.CLICK_Left();
    EXPECT_EQ(SelectWeapon::currentWeaponNumber(), 5) << "left from 0 goes to the last model";
    s.CLICK_Right();
    EXPECT_EQ(SelectWeapon::currentWeaponNumber(), 0) << "right from the last goes to 0";
    s.CLICK_Right();
    s.CLICK_Right();
    EXPECT_EQ(played("Click"), 4);
    // Level 4 unlocks nothing: the carousel opens where level 3 left it.
    SelectWeapon& again = open(4);
    EXPECT_EQ(SelectWeapon::currentWeaponNumber(), 2);
    EXPECT_FALSE(again.weaponUnlocked()) << "the Scar waits for level 7";
    // Level 5 turns it to the knife.
    SelectWeapon& five = open(5);
    EXPECT_EQ(SelectWeapon::currentWeaponNumber(), 1);
    EXPECT_TRUE(selectable(five));
}

TEST_F(WeaponSelect, BothWaysOnSetTheWeaponAndExactlyTwoGrenades) {
    SelectWeapon& s = open(9);
    GlobalVars::Grenades = 7;
    s.CLICK_Select();
    EXPECT_EQ(GlobalVars::SecondWeapon, GameController::WPN_MAC10);
    EXPECT_EQ(GlobalVars::Grenades, 2);
    EXPECT_FALSE(s.WeaponSlot->shown());
    EXPECT_FALSE(s.SelectControls->shown());
    EXPECT_TRUE(s.Loading->shown());
    s.CLICK_Continue();  // the screen is loading: a second handler changes nothing
    EXPECT_EQ(GlobalVars::SecondWeapon, GameController::WPN_MAC10);

    SelectWeapon& next = open(10);
    GlobalVars::Grenades = 0;
    next.CLICK_Continue();
    EXPECT_EQ(GlobalVars::SecondWeapon, GameController::WPN_None)
        << "cleared, though chosen before";
    EXPECT_EQ(GlobalVars::Grenades, 2);
}

TEST_F(WeaponSelect, TheLayoutAndSceneTable) {
    const char* scenes[] = {"Level1", "Level3", "Level2", "Level4", "Level1", "Level3",
                            "Level3", "Level2", "Level4", "Level4", "Level3", "Level4"};
    for (int layout = 1; layout <= 12; ++layout)
        EXPECT_EQ(SelectWeapon::sceneForLayout(layout), scenes[layout - 1]) << layout;
    EXPECT_EQ(SelectWeapon::sceneForLayout(0), "Level1");
    EXPECT_EQ(SelectWeapon::sceneForLayout(13), "Level1");

    for (int level : {1, 2, 12}) {
        open(level).CLICK_Continue();
        EXPECT_EQ(GlobalVars::LoadedLevel, level);
        EXPECT_EQ(logCount(std::string("Loading Level:") + scenes[level - 1]), 1) << level;
        Log::clear();
    }
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        open(13 + i % 5).CLICK_Continue();
        ASSERT_GE(GlobalVars::LoadedLevel, 8);
        ASSERT_LE(GlobalVars::LoadedLevel, 12);
        drawn.insert(GlobalVars::LoadedLevel);
        EXPECT_EQ(
            logCount("Loading Level:" + SelectWeapon::sceneForLayout(GlobalVars::LoadedLevel)), 1);
        Log::clear();
    }
    EXPECT_EQ(drawn, (std::set<int>{8, 9, 10, 11, 12})) << "every one of the five layouts comes up";
}

TEST_F(WeaponSelect, TheLevelLoadsBehindTheProgressAndStarts) {
    SelectWeapon& s = open(2);
    s.CLICK_Continue();
    RadialProgress* progress = s.Progress.get();
    EXPECT_TRUE(progress->object().shown());
    EXPECT_EQ(s.LoadingText->text, "Loading...");
    frames(29);  // the first half second
    EXPECT_EQ(logCount("Kelvore: Loading complete. "), 0);
    frames(3);
    EXPECT_EQ(logCount("Loading progress: 11.1%"), 1) << "the loader's 0.1 of its 0.9";
    EXPECT_EQ(logCount("Kelvore: Loading complete. "), 1);
    EXPECT_EQ(s.LoadingText->text, "Building...");
    EXPECT_EQ(progress->value, 100) << "the ring stands full while the level is built";
    EXPECT_EQ(scene(), "WeaponSelect") << "activation waits half a second";
    frames(40);
    // Layout 2 in "Level3", with the templates the level needs kept through the release.
    EXPECT_EQ(scene(), "Level3");
    EXPECT_EQ(GlobalVars::LoadedLevel, 2);
    EXPECT_EQ(logCount("Creating Gun"), 1) << "the level started: its player was armed";
    EXPECT_GT(count("Enemy"), 0);
}

}  // namespace
}  // namespace wattle::test
