// Level start: the layout for LoadedLevel, markers replaced one for one, the turkey count, the
// grenade bonus, the second weapon's starting stock, graphics quality, and the way back to the
// title screen when the scene lacks what a level needs.
#include <gmock/gmock.h>

#include "engine/render/GraphicsQuality.h"
#include "engine/render/Terrain.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/UI_LevelComplete.h"

namespace wattle::test {
namespace {

using ::testing::HasSubstr;

// The tests set the globals they care about before the scene loads, because the level start reads
// them and overwrites several. Most go through startLevel and check the results straight after it.
// The layout sweep and the bad-input test call loadNow instead, which leaves a gap before the
// first frame in which the GameController can be inspected or changed. GlobalVars and
// GameController's weapon flag are static, so loops over cases set their inputs again on each
// pass.
class LevelStart : public GameWorldTest {};

TEST_F(LevelStart, MarkersAreReplacedOneForOne) {
    // A stale count from an earlier level: the start must replace it, since adding the six markers
    // to it would give 16.
    GlobalVars::Turkeys = 10;
    startLevel("GameMarkers");
    // 3 standard, 2 spitting and 1 small turkey marker.
    EXPECT_EQ(GlobalVars::Turkeys, 6);
    EXPECT_EQ(GlobalVars::TurkeysTotal, 6);
    for (const char* tag : {"Turkey", "SpitTurkey", "SmallTurkey"})
        EXPECT_EQ(count(tag), 0) << tag << " markers left";
    // Two medkits from the layout, one ammunition kit from the scene's own marker.
    EXPECT_EQ(count("MedKit"), 2);
    EXPECT_EQ(count("Ammo"), 1);
    // Kits are tipped by x = -90 (medkits) and +90 (ammunition), which points their forward axis
    // straight up or down whatever the random yaw; turkeys stand upright.
    auto near = [](Vec3 a, Vec3 b) { return distance(a, b) < 1e-4f; };
    for (SceneObject* kit : world->findAllWithTag("MedKit")) {
        EXPECT_EQ(kit->name(), "MedKit");
        // Compared within a tolerance because a 90 degree turn in floats leaves tiny residues
        // instead of exact zeros.
        EXPECT_TRUE(near(kit->forward(), Vec3::up()));
    }
    SceneObject* ammo = world->findWithTag("Ammo");
    EXPECT_TRUE(near(ammo->forward(), -Vec3::up()));
    EXPECT_EQ(ammo->position(), Vec3(0, 0.2f, 3));
    // Counted by name because the tag counts above are already zero: a spawned turkey has its
    // marker's name but not the marker's tag.
    int standing = 0;
    for (SceneObject* o : world->objects())
        if (o->name() == "Turkey" || o->name() == "SpitTurkey" || o->name() == "SmallTurkey") {
            ++standing;
            EXPECT_TRUE(near(o->up(), Vec3::up())) << o->name();
        }
    EXPECT_EQ(standing, 6);
    SceneObject* spit = world->find("SpitTurkey");
    ASSERT_NE(spit, nullptr);
    // Checked ahead of the frame below, so that a turkey's own movement in that frame cannot
    // disturb the exact comparison.
    EXPECT_EQ(spit->position(), Vec3(8, 0, 0));

    // The layout's start places the player before its first frame.
    frames(1);
    SceneObject* body = world->findWithTag("Player");
    EXPECT_EQ(body->position(), Vec3(4, 1, -6));
    EXPECT_NEAR(body->euler().y, 90, 1e-3);
}

// A level counts as won when Turkeys reaches 0, so an empty layout is given a count of one. With a
// count of zero the completion panel would come up within a frame or so of the start.
TEST_F(LevelStart, ALayoutWithoutTurkeysCountsOneAndIsNotWonAtOnce) {
    startLevel("GameMarkers", 2);
    EXPECT_EQ(GlobalVars::Turkeys, 1);
    EXPECT_EQ(GlobalVars::TurkeysTotal, 1);
    frames(30);
    // Completion adds its bonuses to the score, so a score still at 0 is a second sign that the
    // level did not complete.
    EXPECT_EQ(GlobalVars::Score, 0);
    EXPECT_FALSE(world->findComponent<UI_LevelComplete>(true)->showing());
}

TEST_F(LevelStart, GrenadesGrowByFiveFromLevelEight) {
    // Levels 7 and 8 sit on either side of the threshold, and level 23 shows that the bonus is a
    // flat five that does not grow with the level: 2 + 5 = 7 in both cases.
    struct Case {
        int level, grenades;
    } cases[] = {{1, 2}, {7, 2}, {8, 7}, {23, 7}};
    for (const Case& c : cases) {
        GlobalVars::Level = c.level;
        // Needed on each pass because the start adds to the value it finds: without it the level
        // 23 case would begin with the 7 left by level 8 and end with 12.
        GlobalVars::Grenades = 2;  // as weapon selection leaves them
        startLevel("GameMarkers");
        EXPECT_EQ(GlobalVars::Grenades, c.grenades) << "level " << c.level;
    }
}

TEST_F(LevelStart, TheSecondWeaponStartsInHandWithItsStock) {
    struct Case {
        int weapon, magazine, clips;
        float timer, spread, damage;
    } cases[] = {
        {GameController::WPN_MP5, 30, 2, 0.07f, 1.5f, 25},
        {GameController::WPN_Knife, 6, 0, 0.07f, 1.5f, 75},
        {GameController::WPN_Scar, 30, 2, 0.1f, 1.5f, 25},
        {GameController::WPN_AK74, 30, 2, 0.07f, 1.5f, 25},
        {GameController::WPN_Remington, 8, 2, 0.0025f, 0, 100},
        {GameController::WPN_SVD, 8, 2, 0.16f, 0, 125},
        {GameController::WPN_MAC10, 30, 2, 0.075f, 0.5f, 25},
    };
    for (const Case& c : cases) {
        GlobalVars::SecondWeapon = c.weapon;
        // A low value left from an earlier level, so that the 100 expected below can only come
        // from a refill at the start.
        GlobalVars::PlayerHealth = 12;
        startLevel("GameMarkers");
        SCOPED_TRACE("weapon " + std::to_string(c.weapon));
        EXPECT_TRUE(GameController::UsingSecondWeapon);
        EXPECT_EQ(GlobalVars::Ammo2Max, c.magazine);
        EXPECT_EQ(GlobalVars::Ammo2, c.magazine);
        // ClipsPickup and Clips are separate values that agree here; without a second weapon the
        // first is kept while the second drops to 0.
        EXPECT_EQ(GlobalVars::ClipsPickup, c.clips);
        EXPECT_EQ(GlobalVars::Clips, c.clips);
        EXPECT_FLOAT_EQ(GlobalVars::WeaponTimer, c.timer);
        EXPECT_FLOAT_EQ(GlobalVars::WeaponSpread, c.spread);
        EXPECT_FLOAT_EQ(GlobalVars::CurrentGunDamage, c.damage);
        // The pistol's magazine is filled whichever second weapon is in hand.
        EXPECT_EQ(GlobalVars::Ammo, 8);
        EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, 100);
        EXPECT_TRUE(GlobalVars::ShowMobileControls);
    }
}

// The earlier values are all nonzero, so a kept value can be told from a cleared one. The second
// weapon's ammunition, pickup size and timer stay as they were, while the spread and the clip
// count are overwritten because the pistol is now the gun in use.
TEST_F(LevelStart, WithoutASecondWeaponItsStockKeepsEarlierValues) {
    GlobalVars::SecondWeapon = GameController::WPN_None;
    GlobalVars::Ammo2 = 17;
    GlobalVars::Ammo2Max = 30;
    GlobalVars::ClipsPickup = 4;
    GlobalVars::WeaponTimer = 0.3f;
    GlobalVars::WeaponSpread = 1.5f;
    GlobalVars::Clips = 9;
    startLevel("GameMarkers");
    EXPECT_FALSE(GameController::UsingSecondWeapon);
    EXPECT_EQ(GlobalVars::Ammo2, 17);
    EXPECT_EQ(GlobalVars::Ammo2Max, 30);
    EXPECT_EQ(GlobalVars::ClipsPickup, 4);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponTimer, 0.3f);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponSpread, 0) << "the pistol's spread";
    EXPECT_EQ(GlobalVars::Ammo, 8);
    EXPECT_EQ(GlobalVars::Clips, 0);
}

TEST_F(LevelStart, GraphicsQualityIsAppliedAndSetsTheDetailDistance) {
    struct Case {
        int setting, level;
        float distance;
    } cases[] = {{2, 2, 40}, {0, 0, 0}, {5, 5, 100}, {9, 5, 100}};
    // Set without its expensive changes, a level waits for the next scene load for those.
    GraphicsQuality::of(*world).setQualityLevel(4, false);
    EXPECT_EQ(GraphicsQuality::of(*world).expensiveLevel(), 2);
    world->scenes().loadNow("Title");
    EXPECT_EQ(GraphicsQuality::of(*world).expensiveLevel(), 4);
    for (const Case& c : cases) {
        GlobalVars::GraphicsQuality = c.setting;
        GraphicsQuality::of(*world).setQualityLevel(3, false);
        startLevel("GameMarkers");
        GraphicsQuality& q = GraphicsQuality::of(*world);
        EXPECT_EQ(q.currentLevel(), c.level) << "setting " << c.setting << " (clamped)";
        EXPECT_EQ(q.expensiveLevel(), c.level) << "expensive changes apply at once";
        EXPECT_FLOAT_EQ(world->findComponent<Terrain>()->detailObjectDistance, c.distance);
    }
}

TEST_F(LevelStart, EveryLayoutNumberBuildsInItsScene) {
    // Indexed by layout number minus one, so layout 5 belongs to "Level1" and layout 12 to
    // "Level4". Pairing a layout with the wrong scene can meet an empty entry, as layout 2 in
    // "Level1" does in the bad-input test.
    const char* sceneFor[] = {"Level1", "Level3", "Level2", "Level4", "Level1", "Level3",
                              "Level3", "Level2", "Level4", "Level4", "Level3", "Level4"};
    for (int layout = 1; layout <= 12; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        // Cleared before the load so that the exact comparison of log lines at the end of the pass
        // covers this layout alone.
        Log::clear();
        GlobalVars::LoadedLevel = layout;
        world->scenes().loadNow(sceneFor[layout - 1]);
        // Count the layout's markers before the level replaces them.
        auto* gc = world->findComponent<GameController>();
        ASSERT_NE(gc, nullptr);
        // Layout N is stored at entry N - 1, so the list must hold at least N entries before it is
        // indexed.
        ASSERT_GE(gc->Levels.size(), static_cast<std::size_t>(layout));
        SceneObject* tmpl = gc->Levels[static_cast<std::size_t>(layout - 1)].get();
        ASSERT_NE(tmpl, nullptr);
        int turkeys = 0, kits = 0;
        SceneObject* start = nullptr;
        for (SceneObject* m : tmpl->children()) {
            // Each hasTag result adds 0 or 1, so a marker adds one for a matching tag and nothing
            // otherwise.
            turkeys += m->hasTag("Turkey") + m->hasTag("SpitTurkey") + m->hasTag("SmallTurkey");
            kits += m->hasTag("MedKit") + m->hasTag("Ammo");
            if (m->hasTag("PlayerStart"))
                start = m;
        }
        ASSERT_NE(start, nullptr);
        frames(2);
        EXPECT_EQ(scene(), sceneFor[layout - 1]);
        EXPECT_EQ(GlobalVars::Turkeys, turkeys);
        EXPECT_GT(turkeys, 2);
        // Equality means these scenes bring no kit markers of their own, unlike "GameMarkers",
        // whose ammunition kit comes from the scene.
        EXPECT_EQ(count("MedKit") + count("Ammo"), kits);
        EXPECT_GT(count("MedKit"), 0);
        EXPECT_GT(count("Ammo"), 0);
        // The start marker is read after the frames have run, so this relies on the layout object
        // outliving the level start. Its local position is compared with a world position, which
        // holds only while the layout adds no offset.
        EXPECT_EQ(world->findWithTag("Player")->position(), start->localPosition());
        // The whole log is compared, so one extra warning from any layout fails the test.
        EXPECT_EQ(Log::lines(), std::vector<std::string>{"Creating Gun"});
    }
}

class LevelStartBadInput : public GameWorldTest {};

TEST_F(LevelStartBadInput, AMissingPieceGivesOneLineAndTheTitleScreen) {
    struct Case {
        const char* scene;
        int layout;
        void (*tweak)(GameController&);  // before the level starts
        const char* missing;
    } cases[] = {
        {"Level1", 2, nullptr,
         "no layout for LoadedLevel 2 (GameController.Levels entry 1 is empty)"},
        {"Level1", 13, nullptr,
         "no layout for LoadedLevel 13 (GameController.Levels has 5 entries)"},
        {"GameNoFader", 1, nullptr, "no object tagged \"Fader\""},
        {"GameNoPlayer", 1, nullptr,
         "no object tagged \"Player\"; GameController.GunSlot is not set; "
         "GameController.PlayerAnimate is not set"},
        {"GameMarkers", 1, [](GameController& gc) { gc.TurkeyPrefab = {}; },
         "GameController.TurkeyPrefab is not set but the level has \"Turkey\" markers"},
        {"GameMarkers", 1,
         [](GameController& gc) {
             GlobalVars::SecondWeapon = GameController::WPN_Knife;
             gc.Guns.resize(1);
         },
         "GameController.Guns has no model for second weapon 2 (entry 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Log::clear();
        GlobalVars::LoadedLevel = c.layout;
        GlobalVars::SecondWeapon = GameController::WPN_None;
        world->scenes().loadNow(c.scene);
        if (c.tweak)
            c.tweak(*world->findComponent<GameController>());
        frames(1);
        // The level's one line (the title, already started, may add its own after it).
        ASSERT_GE(Log::lines().size(), 1u);
        EXPECT_EQ(logCount(std::string("scene \"") + c.scene + "\": the level cannot start: " +
                           c.missing + "; going back to \"Title\""),
                  1)
            << ::testing::PrintToString(Log::lines());
        for (const std::string& line : Log::lines())
            EXPECT_TRUE(line.rfind("scene \"", 0) != 0 ||
                        line.find("cannot start") != std::string::npos)
                << line;
        EXPECT_EQ(scene(), "Title");
        EXPECT_FLOAT_EQ(world->clock().timeScale(), 1);
        EXPECT_FALSE(GlobalVars::Paused);
    }
}

}  // namespace
}  // namespace wattle::test
