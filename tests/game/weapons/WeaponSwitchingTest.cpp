// Weapon switching in a real level: the model and anchor of each weapon, the statistics written
// into GlobalVars, the arms' pose message, and the swap action.
#include "engine/core/World.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"

namespace wattle::test {
namespace {

// Stands in for the arms' animation: counts the pose messages.
class GamePoseProbe : public Component {
public:
    int poses = 0;
    void SetGunPose() { ++poses; }
    static void describe(TypeBuilder<GamePoseProbe>& t) {
        t.message("SetGunPose", &GamePoseProbe::SetGunPose);
    }
};
WATTLE_COMPONENT(GamePoseProbe);

class WeaponSwitching : public GameWorldTest {
protected:
    void start(int weapon) {
        GlobalVars::SecondWeapon = weapon;
        startLevel("Level1");
        gc = world->findComponent<GameController>();
        probe = &gc->PlayerAnimate->add<GamePoseProbe>();
    }
    SceneObject& hand() { return *GlobalVars::WeaponObject; }
    // Shown weapon models once this frame's destroys have run.
    int modelsInScene() { return count("Weapon"); }

    GameController* gc = nullptr;
    GamePoseProbe* probe = nullptr;
};

TEST_F(WeaponSwitching, EachWeaponHasItsModelAnchorAndStatistics) {
    struct Case {
        int weapon;
        const char* model;
        bool knifeSlot, offset;
        Vec3 turn;
        float damage, spread;
        bool automatic;
        float strength;
        int holdType;
        float speed;
    } cases[] = {
        {GameController::WPN_MP5, "MP5", false, true, {0, 0, 90}, 25, 0.5f, true, 1, 1, 70},
        {GameController::WPN_Knife, "Knife", true, false, {0, 270, 0}, 75, 0, false, 2, 2, 30},
        {GameController::WPN_Scar, "Scar", false, true, {0, 0, 90}, 25, 0.5f, true, 1, 1, 70},
        {GameController::WPN_AK74, "AK74", false, true, {0, 0, 90}, 25, 0.25f, false, 1, 1, 60},
        {GameController::WPN_Remington,
         "Remington",
         false,
         false,
         {0, 0, 90},
         100,
         0.25f,
         false,
         1,
         1,
         60},
        {GameController::WPN_SVD, "SVD", false, false, {0, 0, 90}, 125, 0.25f, false, 1, 1, 60},
        {GameController::WPN_MAC10, "MAC10", false, true, {0, 0, 90}, 25, 0.25f, true, 1, 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        start(c.weapon);
        Log::clear();
        gc->SwitchToDefaultWeapon();
        gc->SwitchToSecondWeapon();
        EXPECT_EQ(Log::lines(),
                  (std::vector<std::string>{"Creating Gun", "Creating Second Gun",
                                            "Second Weapon: " + std::to_string(c.weapon)}));
        SceneObject& anchor = c.knifeSlot ? *gc->KnifeSlot : *gc->GunSlot;
        EXPECT_EQ(hand().name(), c.model);
        EXPECT_EQ(hand().parent(), &anchor);
        Vec3 expected = anchor.position();
        if (c.offset)
            expected += gc->DefaultGun.get()->localPosition();
        EXPECT_LT(distance(hand().position(), expected), 1e-5f);
        EXPECT_LT(angleBetween(hand().localRotation(), Quat::fromEuler(c.turn)), 1e-3f);
        EXPECT_EQ(GlobalVars::WeaponAngle, hand().localRotation());
        EXPECT_FLOAT_EQ(GlobalVars::CurrentGunDamage, c.damage);
        EXPECT_FLOAT_EQ(GlobalVars::WeaponSpread, c.spread);
        EXPECT_EQ(GlobalVars::WeaponAuto, c.automatic);
        EXPECT_FLOAT_EQ(GlobalVars::WeaponStrength, c.strength);
        EXPECT_EQ(GlobalVars::WeaponHoldType, c.holdType);
        EXPECT_FLOAT_EQ(GlobalVars::WeaponSpeed, c.speed);
        EXPECT_TRUE(GameController::UsingSecondWeapon);
        EXPECT_EQ(probe->poses, 2);
        frames(1);
        EXPECT_EQ(modelsInScene(), 1) << "each switch replaces the model";
    }
}

// The pistol's offset lies along the slot's own axes, so a weapon taken in hand sits in the same
// place in the view whichever way the player faces and looks when switching.
TEST_F(WeaponSwitching, TheOffsetFollowsTheViewNotTheWorld) {
    start(GameController::WPN_MP5);
    SceneObject* player = world->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vec3 offset = gc->DefaultGun.get()->localPosition();
    for (Vec3 facing : {Vec3{0, 180, 0}, Vec3{-35, 75, 0}, Vec3{20, 300, 0}}) {
        SCOPED_TRACE(std::to_string(facing.x) + ", " + std::to_string(facing.y));
        player->setLocalEuler({0, facing.y, 0});
        gc->GunSlot->parent()->setLocalEuler({facing.x, 0, 0});  // the camera's pitch
        gc->SwitchToDefaultWeapon();
        EXPECT_LT(distance(hand().localPosition(), offset), 1e-4f) << "pistol";
        gc->SwitchToSecondWeapon();
        EXPECT_LT(distance(hand().localPosition(), offset), 1e-4f) << "MP5";
    }
}

TEST_F(WeaponSwitching, ALevelListingNoModelsTakesEachWeaponsOwnTemplate) {
    for (int weapon : {GameController::WPN_MP5, GameController::WPN_Knife}) {
        start(weapon);
        gc->Guns.clear();
        gc->SwitchToDefaultWeapon();
        gc->SwitchToSecondWeapon();
        ASSERT_NE(GlobalVars::WeaponObject.get(), nullptr);
        EXPECT_EQ(hand().name(), weapon == GameController::WPN_MP5 ? "MP5" : "Knife");
        EXPECT_EQ(hand().parent(),
                  weapon == GameController::WPN_MP5 ? gc->GunSlot.get() : gc->KnifeSlot.get());
    }
}

TEST_F(WeaponSwitching, ThePistolAndAValueNamingNoWeapon) {
    start(GameController::WPN_MP5);
    GlobalVars::Ammo = 3;
    GlobalVars::Ammo2 = 11;
    GlobalVars::Clips = 1;
    gc->SwitchToDefaultWeapon();
    EXPECT_EQ(hand().name(), "Pistol");
    EXPECT_EQ(hand().parent(), gc->GunSlot.get());
    EXPECT_LT(distance(hand().position(),
                       gc->GunSlot->position() + gc->DefaultGun.get()->localPosition()),
              1e-5f);
    EXPECT_FALSE(GameController::UsingSecondWeapon);
    EXPECT_FLOAT_EQ(GlobalVars::CurrentGunDamage, 20);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponSpread, 0);
    EXPECT_FALSE(GlobalVars::WeaponAuto);
    EXPECT_EQ(GlobalVars::WeaponHoldType, 0);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponSpeed, 70);

    // An identifier that names no weapon: the pistol's model with the gun hold, the rest kept.
    GlobalVars::SecondWeapon = 9;
    GlobalVars::CurrentGunDamage = 33;
    gc->SwitchToSecondWeapon();
    EXPECT_EQ(hand().name(), "Pistol");
    EXPECT_FLOAT_EQ(GlobalVars::CurrentGunDamage, 33);
    EXPECT_EQ(GlobalVars::WeaponHoldType, 1);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponStrength, 1);
    EXPECT_EQ(GlobalVars::Ammo, 3);
    EXPECT_EQ(GlobalVars::Ammo2, 11);
    EXPECT_EQ(GlobalVars::Clips, 1);
}

TEST_F(WeaponSwitching, TheSvdComesBackWithItsOwnSpreadAfterTwoSwaps) {
    start(GameController::WPN_SVD);
    EXPECT_EQ(hand().name(), "SVD");
    EXPECT_EQ(GlobalVars::Ammo2, 8);
    EXPECT_EQ(GlobalVars::Clips, 2);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponSpread, 0) << "the level-start value";
    GlobalVars::Ammo2 = 5;
    GlobalVars::Ammo = 6;

    tap("SwapWeapon");
    EXPECT_EQ(hand().name(), "Pistol");
    EXPECT_FALSE(GameController::UsingSecondWeapon);
    EXPECT_FLOAT_EQ(GlobalVars::CurrentGunDamage, 20) << "a hit now takes the pistol's damage";
    tap("SwapWeapon");
    EXPECT_EQ(hand().name(), "SVD");
    EXPECT_TRUE(GameController::UsingSecondWeapon);
    EXPECT_FLOAT_EQ(GlobalVars::WeaponSpread, 0.25f);
    EXPECT_EQ(GlobalVars::Ammo2, 5);
    EXPECT_EQ(GlobalVars::Ammo, 6);
    EXPECT_EQ(GlobalVars::Clips, 2);
    EXPECT_EQ(modelsInScene(), 1);
}

TEST_F(WeaponSwitching, WithoutASecondWeaponSwapDoesNothing) {
    start(GameController::WPN_None);
    SceneObject* pistol = &hand();
    int poses = probe->poses;
    tap("SwapWeapon");
    gc->SwapWeapon();
    EXPECT_EQ(&hand(), pistol);
    EXPECT_FALSE(GameController::UsingSecondWeapon);
    EXPECT_EQ(probe->poses, poses);
}

TEST_F(WeaponSwitching, SwappingToAnEmptyKnifeSetReturnsToThePistol) {
    start(GameController::WPN_Knife);
    tap("SwapWeapon");
    ASSERT_EQ(hand().name(), "Pistol");
    GlobalVars::Ammo2 = 0;
    player->setAction("SwapWeapon", true);
    frames(1);
    EXPECT_EQ(hand().name(), "Knife") << "the swap puts the knife in hand";
    frames(1);
    EXPECT_EQ(hand().name(), "Pistol") << "and the next frame takes it away";
    EXPECT_FALSE(GameController::UsingSecondWeapon);
}

}  // namespace
}  // namespace wattle::test
