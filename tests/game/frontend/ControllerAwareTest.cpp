// The touch-controls switch, keys pressing buttons, and the texts and objects that follow
// whether a game controller is assigned.
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/frontend/UI_RequireController.h"

namespace wattle::test {
namespace {

// Tests open a scene holding the objects under test and drive it through key states, the
// controller count and GlobalVars. Each change is followed by at least one frame, because the
// components react in their updates. A button press is recognised by its effect, the move to the
// title scene, so a test that needs a second press must load the scene again.
class ControllerAware : public GameWorldTest {
protected:
    void open() {
        world->scenes().loadNow("GameControllerAware");
        frames(1);
    }
    SceneObject& obj(const char* path) { return *world->find(path); }
    // Each ControllerMapperScreen's Continue opens the title scene.
    bool continued() { return scene() == "Title"; }
    // Runs a frame after each change, so that a press and its release are seen in separate
    // updates; set within one frame, the press could be missed.
    void key(const char* k, bool down) {
        ActionInput::of(*world).setKey(k, down);
        frames(1);
    }
};

TEST_F(ControllerAware, TheTouchControlsFollowTheFlagEveryFrame) {
    GlobalVars::ShowMobileControls = false;
    open();
    SceneObject& touch = *obj("Overlay").children()[0];
    EXPECT_FALSE(touch.shown());
    EXPECT_TRUE(obj("Overlay").children()[1]->shown()) << "only the first child is the group";
    GlobalVars::ShowMobileControls = true;
    frames(1);
    EXPECT_TRUE(touch.shown());
    GlobalVars::Paused = true;
    // With time stopped, the switch must depend on frames and not on game time.
    world->clock().setTimeScale(0);
    frames(3);
    EXPECT_TRUE(touch.shown()) << "still shown while paused";
}

TEST_F(ControllerAware, AKeyPressesItsButtonOnRelease) {
    open();
    key("space", true);
    frames(10);
    EXPECT_FALSE(continued()) << "holding does nothing";
    key("space", false);
    EXPECT_TRUE(continued());
}

TEST_F(ControllerAware, AKeyPressesEvenAButtonThatTakesNoClicksButNotAHiddenOne) {
    open();
    key("return", true);
    key("return", false);
    EXPECT_TRUE(continued()) << "the locked button's event still runs";
    // The first press left for the title scene, so the test needs a fresh copy with the button in
    // place.
    world->scenes().loadNow("GameControllerAware");
    frames(1);
    obj("Locked").setShown(false);
    key("return", true);
    key("return", false);
    EXPECT_FALSE(continued());
}

TEST_F(ControllerAware, TextsAndObjectsFollowTheControllerCount) {
    open();
    Text& both = *obj("Both Labels").get<Text>();
    RichText& bothRich = *obj("Both Labels").get<RichText>();
    RichText& rich = *obj("Rich Only").get<RichText>();
    SceneObject* hint = world->findComponent<UI_RequireController>()->WhichObject.get();
    EXPECT_EQ(both.text, "Press space");
    // The "-" is the rich label's untouched text. An object with a rich label alone, like "Rich
    // Only", does have it updated.
    EXPECT_EQ(bothRich.text, "-") << "the basic label only, when there are both";
    EXPECT_EQ(rich.text, "Press space");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->shown());

    player->setControllerCount(1);
    frames(2);
    EXPECT_EQ(both.text, "Press A");
    EXPECT_EQ(rich.text, "Press A");
    EXPECT_TRUE(hint->shown());

    player->setControllerCount(0);
    frames(2);
    EXPECT_EQ(both.text, "Press space");
    EXPECT_FALSE(hint->shown());
}

TEST_F(ControllerAware, AControllerAtTheStartCountsFromTheFirstFrame) {
    // Set a frame before the scene opens, so the count is already known when the texts and the
    // hint first look at it.
    player->setControllerCount(2);
    frames(1);
    open();
    EXPECT_EQ(obj("Rich Only").get<RichText>()->text, "Press A");
    EXPECT_TRUE(world->findComponent<UI_RequireController>()->WhichObject->shown());
}

}  // namespace
}  // namespace wattle::test
