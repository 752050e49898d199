// The crosshair in a level: the reticle shows only while the player can act and the setting
// allows it; a hit on a turkey puts up the hit mark with its tick, a kill the kill mark with its
// own sound, each for a quarter of a second.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/GameWorld.h"
#include "game/player/Crosshair.h"

namespace wattle::test {
namespace {

class CrosshairInLevel : public GameWorldTest {
protected:
    void SetUp() override {
        GlobalVars::SecondWeapon = 0;
        startLevel("Level1");
        cross = world->findComponent<Crosshair>();
        ASSERT_NE(cross, nullptr) << "the level scene carries the crosshair";
    }
    bool shown(const ObjectRef& part) const { return part.get() && part.get()->shown(); }
    SceneObject& turkey() { return *world->findWithTag("Enemy"); }
    void blast(int amount) { world->sendMessage(turkey(), "Grenade", MessageArg(amount)); }

    Crosshair* cross = nullptr;
};

TEST_F(CrosshairInLevel, TheReticleShowsOnlyWhileThePlayerCanAct) {
    struct Case {
        const char* what;
        void (*set)();
        bool reticle;
    } cases[] = {
        {"playing", [] {}, true},
        {"the setting off", [] { Crosshair::Enabled = false; }, false},
        {"paused", [] { GlobalVars::Paused = true; }, false},
        {"dead: the death timer runs", [] { GlobalVars::PlayerHealth = 0; }, false},
        {"the last turkey gone: the level-complete panel", [] { GlobalVars::Turkeys = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.set();
        frames(2);
        EXPECT_EQ(shown(cross->Reticle), c.reticle);
        Crosshair::Enabled = true;
        GlobalVars::Paused = false;  // the next level start sets the rest again
    }
}

TEST_F(CrosshairInLevel, AHitAndAKillEachShowTheirMarkAndSoundTheirTick) {
    frames(1);
    EXPECT_FALSE(shown(cross->HitMark));
    EXPECT_FALSE(shown(cross->KillMark));

    blast(50);  // a standard turkey starts with 100
    frames(1);
    EXPECT_TRUE(shown(cross->HitMark));
    EXPECT_FALSE(shown(cross->KillMark));
    EXPECT_EQ(played("HitMarker"), 1);
    EXPECT_EQ(cross->hits(), 1);
    frames(20);  // a third of a second
    EXPECT_FALSE(shown(cross->HitMark)) << "the mark is short";

    blast(50);
    frames(1);
    EXPECT_TRUE(shown(cross->KillMark));
    EXPECT_FALSE(shown(cross->HitMark)) << "the kill outranks the hit it also was";
    EXPECT_EQ(played("KillMarker"), 1);
    EXPECT_EQ(played("HitMarker"), 1);
    EXPECT_EQ(cross->hits(), 2);
    EXPECT_EQ(cross->kills(), 1);

    // A dead turkey takes no more hits, so a further blast marks nothing.
    frames(20);
    blast(50);
    frames(1);
    EXPECT_FALSE(shown(cross->HitMark));
    EXPECT_EQ(cross->hits(), 2);
}

}  // namespace
}  // namespace wattle::test
