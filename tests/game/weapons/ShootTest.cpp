// Firing and reloading in a real level: the pistol's magazine and its automatic reload, the second
// gun's clips, automatic and single fire at several frame rates, what stops the gun, and where a
// bullet starts and goes.
#include "engine/anim/Animation.h"
#include "engine/physics/RigidBody.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Shoot.h"

namespace wattle::test {
namespace {

class Firing : public GameWorldTest {
protected:
    void start(int weapon) {
        GlobalVars::SecondWeapon = weapon;
        startLevel("Level1");
        ASSERT_NE(shoot(), nullptr) << "the gun in hand carries the firing component";
    }
    Shoot* shoot() {
        SceneObject* gun = GlobalVars::WeaponObject.get();
        return gun ? gun->getInChildren<Shoot>() : nullptr;
    }
    int bullets() { return static_cast<int>(world->findComponents<Bullet>().size()); }
    std::string pose() { return GameController::PlayerAnimator->get<Animation>()->playing; }
    void hold(const char* action, bool down = true) { player->setAction(action, down); }
    // Runs `n` frames of `dt` and gives the frames (1-based) in which a shot left.
    std::vector<int> shotFrames(int n, float dt = 1.0f / 60) {
        std::vector<int> at;
        for (int i = 1; i <= n; ++i) {
            int before = played(shotClip());
            frames(1, dt);
            if (played(shotClip()) > before)
                at.push_back(i);
        }
        return at;
    }
    const char* shotClip() { return shoot()->SFX_Shoot.name.c_str(); }
};

TEST_F(Firing, ThePistolFiresOncePerPressAndReloadsByItselfAfterItsEighthShot) {
    start(GameController::WPN_None);
    EXPECT_EQ(GlobalVars::Ammo, 8);
    EXPECT_EQ(pose(), "MakarovHold");
    hold("Fire");
    frames(30);
    EXPECT_EQ(GlobalVars::Ammo, 7) << "holding Fire gives one shot";
    hold("Fire", false);
    frames(1);
    for (int i = 0; i < 7; ++i) tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo, 8) << "the frame after the 8th shot refills";
    EXPECT_EQ(pose(), "MakarovReload");
    EXPECT_EQ(played("PistolReload"), 0) << "the pistol reloads silently";
    EXPECT_EQ(played("PistolShot"), 8);
    EXPECT_EQ(played("EmptyClick"), 0) << "the pistol never clicks empty";
    // Within the reload second nothing fires; after it, the pose and the trigger come back.
    for (int i = 0; i < 25; ++i) tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo, 8);
    frames(12);
    EXPECT_EQ(pose(), "MakarovHold");
    tap("Fire");
    EXPECT_EQ(GlobalVars::Ammo, 7);
}

TEST_F(Firing, AReloadAlwaysTakesASecondAndStartsFromAFullMagazineToo) {
    start(GameController::WPN_None);
    tap("Reload");
    EXPECT_GT(shoot()->reloadTimer(), 0) << "a full magazine still reloads";
    EXPECT_EQ(pose(), "MakarovReload");
    frames(56);  // 57 frames of 1/60 s counted down
    EXPECT_GT(shoot()->reloadTimer(), 0);
    frames(4);
    EXPECT_EQ(shoot()->reloadTimer(), 0);
    EXPECT_EQ(pose(), "MakarovHold");
}

TEST_F(Firing, SecondGunReloadsSpendAClipAndLoseWhatWasLeft) {
    struct Case {
        const char* what;
        int ammo2, clips;
        bool pressReload;
        int ammo2After, clipsAfter;
        bool reloading;
    } cases[] = {
        {"5 left, 2 clips, Reload", 5, 2, true, 30, 1, true},
        {"5 left, no clip, Reload: the magazine is emptied", 5, 0, true, 0, 0, false},
        {"emptied with clips left: reloads without input", 0, 2, false, 30, 1, true},
        {"empty, no clip: nothing", 0, 0, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(GameController::WPN_MP5);
        GlobalVars::Ammo2 = c.ammo2;
        GlobalVars::Clips = c.clips;
        int reloads = played("RifleReload");
        if (c.pressReload)
            tap("Reload");
        else
            frames(1);
        EXPECT_EQ(GlobalVars::Ammo2, c.ammo2After);
        EXPECT_EQ(GlobalVars::Clips, c.clipsAfter);
        EXPECT_EQ(shoot()->reloadTimer() > 0, c.reloading);
        EXPECT_EQ(played("RifleReload") - reloads, c.reloading ? 1 : 0);
        EXPECT_EQ(pose(), c.reloading ? "MakarovReload" : "MP5Hold");
        if (c.reloading) {
            frames(62);
            EXPECT_EQ(pose(), "MP5Hold") << "the hold comes back a second later";
            EXPECT_LT(
                angleBetween(GlobalVars::WeaponObject->localRotation(), Quat::fromEuler(0, 0, 90)),
                1e-3f);
        }
    }
}

TEST_F(Firing, AnEmptySecondGunWithoutClipsClicksAtEachPull) {
    start(GameController::WPN_SVD);
    GlobalVars::Ammo2 = 0;
    GlobalVars::Clips = 0;
    for (int i = 0; i < 3; ++i) {
        tap("Fire");
        frames(20);  // past the SVD's 0.16 s block
    }
    EXPECT_EQ(played("EmptyClick"), 3);
    EXPECT_EQ(logCount("Playing empty sound."), 3);
    EXPECT_EQ(GlobalVars::Ammo2, 0);
    EXPECT_EQ(bullets(), 0);
    // A clip arriving reloads on the next frame.
    GlobalVars::Clips = 1;
    frames(1);
    EXPECT_EQ(GlobalVars::Ammo2, 8);
    EXPECT_EQ(GlobalVars::Clips, 0);
}

// A held automatic gun fires once per (frames for WeaponTimer to run out, plus one).
TEST_F(Firing, HeldAutomaticFireFollowsTheFrameRate) {
    struct Case {
        float fps;
        int every;
    } cases[] = {{60, 6}, {30, 4}, {144, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        start(GameController::WPN_MP5);
        GlobalVars::WeaponTimer = 0.07f;
        ASSERT_TRUE(GlobalVars::WeaponAuto);
        hold("Fire");
        std::vector<int> at = shotFrames(3 * c.every + 1, 1.0f / c.fps);
        hold("Fire", false);
        EXPECT_EQ(at, (std::vector<int>{1, 1 + c.every, 1 + 2 * c.every, 1 + 3 * c.every}));
        EXPECT_EQ(GlobalVars::Ammo2, 26);
    }
}

TEST_F(Firing, SingleFireGivesOneShotPerPull) {
    start(GameController::WPN_Remington);
    ASSERT_FALSE(GlobalVars::WeaponAuto);
    ASSERT_FLOAT_EQ(GlobalVars::WeaponTimer, 0.0025f);
    hold("Fire");
    EXPECT_EQ(shotFrames(90), std::vector<int>{1});
    hold("Fire", false);
    frames(1);
    hold("Fire");
    EXPECT_EQ(shotFrames(10), std::vector<int>{1}) << "the next pull fires at once";
    EXPECT_EQ(GlobalVars::Ammo2, 6);
    EXPECT_EQ(played("RemingtonShot"), 2);
}

TEST_F(Firing, NothingFiresOrReloadsWhileThePlayerCannotMove) {
    struct Case {
        const char* what;
        void (*stop)();
    } cases[] = {
        {"paused", [] { GlobalVars::Paused = true; }},
        {"dead", [] { GlobalVars::PlayerHealth = 0; }},
        {"no turkey left", [] { GlobalVars::Turkeys = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int weapon : {GameController::WPN_None, GameController::WPN_MP5}) {
            start(weapon);
            Shoot& gun = *shoot();
            tap("Reload");
            float reload = gun.reloadTimer();
            ASSERT_GT(reload, 0);
            int ammo = GlobalVars::Ammo, ammo2 = GlobalVars::Ammo2;
            c.stop();
            hold("Fire");
            tap("Reload");
            // Longer than a reload, shorter than the death timer's 2 s: a dead player's level
            // reloads after that, and this gun with it.
            frames(90);
            hold("Fire", false);
            EXPECT_FLOAT_EQ(gun.reloadTimer(), reload) << "a running reload stands still";
            EXPECT_EQ(GlobalVars::Ammo, ammo);
            EXPECT_EQ(GlobalVars::Ammo2, ammo2);
            EXPECT_EQ(bullets(), 0);
            GlobalVars::Paused = false;
            GlobalVars::PlayerHealth = 100;
            GlobalVars::Turkeys = 4;
        }
    }
}

TEST_F(Firing, ABulletLeavesTheMuzzleAlongItsForwardAndRecordsItsStart) {
    struct Case {
        int weapon;
        float spread;
    } cases[] = {{GameController::WPN_None, 0},
                 {GameController::WPN_SVD, 0},
                 {GameController::WPN_MP5, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        start(c.weapon);
        ASSERT_FLOAT_EQ(GlobalVars::WeaponSpread, c.spread);
        SceneObject& muzzle = shoot()->object();
        if (c.weapon == GameController::WPN_None)
            tap("Fire");
        else {
            frames(1);
            hold("Fire");
            frames(1);
            hold("Fire", false);
        }
        std::vector<Bullet*> shots = world->findComponents<Bullet>();
        ASSERT_EQ(shots.size(), 1u);
        Bullet& b = *shots[0];
        Vec3 v = b.object().get<RigidBody>()->velocity();
        EXPECT_LT(distance(v, muzzle.forward() * (b.speed * 7)), 1e-2f);
        Vec3 off = b.StartPos - muzzle.position();
        EXPECT_LE(std::fabs(off.x), c.spread + 1e-5f);
        EXPECT_LE(std::fabs(off.y), c.spread + 1e-5f);
        EXPECT_NEAR(off.z, 0, 1e-5f) << "spread moves the start along world x and y only";
        if (c.spread == 0) {
            EXPECT_LT(off.length(), 1e-5f);
        }
    }
}

}  // namespace
}  // namespace wattle::test
