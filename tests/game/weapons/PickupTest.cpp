// Pickups in a real level: what each kit gives, to whom, once, and the fade and removal after.
#include <ranges>
#include "Probes.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsListener.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/weapons/ITEM_AmmoKit.h"
#include "game/weapons/ITEM_HealthKit.h"

namespace wattle::test {
namespace {

class Pickups : public GameWorldTest {
protected:
    void start(int weapon) {
        GlobalVars::SecondWeapon = weapon;
        startLevel("Level1");
        frames(1);  // the layout's start marker places the player
        body = world->findWithTag("Player");
        flashes = &world->findWithTag("Fader")->add<FlashProbe>();
    }
    // The player walks into the kit's trigger.
    void walkInto(SceneObject& kit) {
        body->setPosition(kit.position() + Vec3{0, 0.8f, 0});
        frames(2);
    }
    // Another kit made from the level's template and walked into, as if found further on.
    template <class Kit>
    void takeAnother(const char* templateName) {
        SceneObject& kit = world->copy(world->scenes().templateByName(templateName), {10, 0.2f, 10},
                                       Quat::fromEuler(90, 0, 0));
        frames(1);
        PhysicsDispatch::triggerEnter(*kit.get<Kit>(), *body->get<Collider>());
    }
    SceneObject& medkit() { return *world->findWithTag("MedKit"); }
    SceneObject& ammoKit() { return *world->findWithTag("Ammo"); }

    SceneObject* body = nullptr;
    FlashProbe* flashes = nullptr;
};

TEST_F(Pickups, AMedkitRefillsHealthFlashesGreenAndHealsVisiblyAtFullHealthToo) {
    for (float health : {100.0f, 1.0f}) {
        SCOPED_TRACE(health);
        start(GameController::WPN_None);
        int sounds = played("PickupHealth");
        GlobalVars::PlayerHealth = health;
        SceneObject& kit = medkit();
        walkInto(kit);
        EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, 100);
        EXPECT_EQ(flashes->green, 1);
        EXPECT_EQ(played("PickupHealth") - sounds, 1);
        EXPECT_TRUE(kit.get<ITEM_HealthKit>()->collected());
        SceneObject* heal = body->findChild("HealEffect");
        ASSERT_NE(heal, nullptr) << "the healing effect follows the player";
        EXPECT_LT(angleBetween(heal->rotation(), Quat::fromEuler(-90, 0, 0)), 1e-3f);
        EXPECT_LT(kit.opacity(), 1) << "fading";
        EXPECT_GT(kit.opacity(), 0.9f);
        // Walking out and in again during the fade changes nothing.
        body->setPosition({0, 1, -25});
        frames(2);
        GlobalVars::PlayerHealth = 50;
        walkInto(kit);
        EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, 50);
        EXPECT_EQ(flashes->green, 1);
        frames(48);
        EXPECT_EQ(count("MedKit"), 1) << "still fading";
        frames(10);
        EXPECT_EQ(count("MedKit"), 0) << "removed about a second after the pick-up";
        EXPECT_EQ(played("PickupHealth") - sounds, 1);
    }
}

TEST_F(Pickups, AnAmmunitionKitAddsClipsOrAFullSetOfKnivesWithoutALimit) {
    struct Case {
        const char* what;
        int weapon;
        bool pistolInHand;
        int ammo2, clips, clipsPickup;
        int kits;
        int ammo2After, clipsAfter;
    } cases[] = {
        {"a gun: 2 clips a kit", GameController::WPN_MP5, false, 30, 2, 2, 3, 30, 8},
        {"a gun, the pistol in hand", GameController::WPN_MP5, true, 30, 2, 2, 1, 30, 4},
        {"knives: 4 left become 10", GameController::WPN_Knife, false, 4, 0, 0, 1, 10, 0},
        {"no second weapon: clips nobody uses", GameController::WPN_None, false, 100, 0, 2, 1, 100,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.weapon);
        if (c.pistolInHand)
            tap("SwapWeapon");
        GlobalVars::Ammo2 = c.ammo2;
        GlobalVars::Clips = c.clips;
        GlobalVars::ClipsPickup = c.clipsPickup;
        int sounds = played("PickupAmmo");
        SceneObject& kit = ammoKit();
        walkInto(kit);
        for (int i = 1; i < c.kits; ++i) takeAnother<ITEM_AmmoKit>("AmmoKit");
        EXPECT_EQ(GlobalVars::Ammo2, c.ammo2After);
        EXPECT_EQ(GlobalVars::Clips, c.clipsAfter);
        EXPECT_EQ(played("PickupAmmo") - sounds, c.kits);
        EXPECT_EQ(flashes->green, 0);
    }
}

TEST_F(Pickups, ADeadPlayerOrAnythingElseTakesNothingAndTheKitStays) {
    start(GameController::WPN_MP5);
    SceneObject& crate = world->createObject("Crate");
    Collider& other = crate.add<BoxCollider>();
    frames(1);
    for (SceneObject* kit : {&medkit(), &ammoKit()})
        for (Component* c :
             kit->components() | std::views::transform([](auto& p) { return p.get(); }))
            PhysicsDispatch::triggerEnter(*c, other);
    EXPECT_EQ(GlobalVars::Clips, 2);
    GlobalVars::PlayerHealth = 0;
    walkInto(medkit());
    walkInto(ammoKit());
    EXPECT_EQ(GlobalVars::Clips, 2);
    EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, 0);
    EXPECT_EQ(flashes->green, 0);
    frames(90);  // inside the level controller's 2 s death wait
    EXPECT_EQ(count("MedKit"), 1);
    EXPECT_EQ(count("Ammo"), 1);
    EXPECT_FLOAT_EQ(medkit().opacity(), 1);
}

}  // namespace
}  // namespace wattle::test
