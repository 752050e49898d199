// The arms' poses: the hold clip of each weapon and the clips of reloads and throws, played on the
// player's own arms.
#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"

namespace wattle::test {
namespace {

// Only a copy of the player template is needed here, not a level; the poses are driven by messages
// and by the two statics that each case sets.
class ArmPoses : public GameWorldTest {
protected:
    // The frame at the end lets the copied player start up before the first message is sent to its
    // arms.
    ArmPoses() {
        SceneObject& rig = world->copy(world->scenes().templateByName("Player"), {}, {});
        arms = rig.findChild("Camera/Arms");
        frames(1);
    }
    // Reads the clip's name straight after the message, with no frame in between, so a message has
    // to switch the clip at once.
    std::string after(const char* message) {
        world->sendMessage(*arms, message);
        return arms->get<Animation>()->playing;
    }
    SceneObject* arms = nullptr;
};

TEST_F(ArmPoses, EachWeaponHasItsHoldAndEveryReloadOrThrowSharesOneClip) {
    struct Case {
        bool second;
        int weapon;
        const char* hold;
    } cases[] = {
        {false, GameController::WPN_SVD, "MakarovHold"},
        {true, GameController::WPN_MP5, "MP5Hold"},
        {true, GameController::WPN_Knife, "KnifeHold"},
        {true, GameController::WPN_Scar, "MP5Hold"},
        {true, GameController::WPN_AK74, "MP5Hold"},
        {true, GameController::WPN_Remington, "MP5Hold"},
        {true, GameController::WPN_SVD, "MP5Hold"},
        {true, GameController::WPN_MAC10, "MakarovHold"},
        {true, 9, "MakarovHold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The pistol in hand overrides the weapon value, which is why the first case names the SVD
        // and still expects "MakarovHold". The value 9 names no weapon and gets that hold too.
        GameController::UsingSecondWeapon = c.second;
        GlobalVars::SecondWeapon = c.weapon;
        EXPECT_EQ(after("SetGunPose"), c.hold);
        EXPECT_EQ(after("WeaponReload"), "MakarovReload");
        EXPECT_EQ(after("SetGunPose"), c.hold);
        EXPECT_EQ(after("ThrowGrenade"), "KnifeThrow");
        // Both throws use the same clip, so without the hold in between the knife check would pass
        // on what the grenade left playing.
        EXPECT_EQ(after("SetGunPose"), c.hold);
        EXPECT_EQ(after("ThrowKnife"), "KnifeThrow");
        // Six clips have been started by now without a frame between them; after one frame only
        // the last may still be playing.
        frames(1);
        std::vector<std::pair<std::string, float>> playing = arms->get<Animation>()->playingClips();
        ASSERT_EQ(playing.size(), 1u) << "a play cuts off the clip before";
        EXPECT_EQ(playing[0].first, "KnifeThrow");
    }
}

}  // namespace
}  // namespace wattle::test
