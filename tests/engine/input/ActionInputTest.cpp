// The action-input core: actions and raw keys latch once a frame, and what is fed is reported
// (for demos) only when it changes something, unless a demo is playing.
#include <gmock/gmock.h>

#include "engine/input/ActionInput.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class Input : public WorldTest {
protected:
    // The references bind in declaration order, input before player, because the player is looked
    // up through input. Both refer into the fixture's world and end with it.
    Input() : input(ActionInput::of(*world)), player(input.player("Player0")) {}
    ActionInput& input;
    ActionPlayer& player;
};

// Feeds `steps` ('d' down, 'u' up, '|' a frame) and returns what each frame read: P pressed,
// H held, R released.
template <class Feed, class Read>
std::vector<std::string> timeline(World& world, const std::string& steps, Feed feed, Read read) {
    // One entry is added per '|', so feeds after the last '|' would go unread. Feeds between two
    // bars share an entry: "du|" yields a single "PR".
    std::vector<std::string> frames;
    for (char c : steps) {
        if (c == 'd' || c == 'u') {
            feed(c == 'd');
        } else {
            // The read has to follow the step, since the step is what latches the feeds into what
            // pressed, held and released answer.
            world.step(1.0f / 60);
            frames.push_back(read());
        }
    }
    return frames;
}

TEST_F(Input, ActionsAndKeysLatchOnceAFrame) {
    struct Case {
        std::string steps;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"d|||u||", {"PH", "H", "H", "R", ""}},
        {"du|", {"PR"}},           // down and up between two frames: pressed and released
        {"dd|uu|", {"PH", "R"}},   // a repeat changes nothing
        {"d|ud|", {"PH", "PHR"}},  // up and down again before the frame: released, pressed anew
    };
    for (const Case& c : cases) {
        auto readAction = [&] {
            return std::string(player.pressed("Fire") ? "P" : "") +
                   (player.held("Fire") ? "H" : "") + (player.released("Fire") ? "R" : "");
        };
        auto readKey = [&] {
            return std::string(input.keyPressed("space") ? "P" : "") +
                   (input.keyHeld("space") ? "H" : "") + (input.keyReleased("space") ? "R" : "");
        };
        EXPECT_EQ(timeline(
                      *world, c.steps, [&](bool d) { player.setAction("Fire", d); }, readAction),
                  c.frames)
            << c.steps;
        EXPECT_EQ(timeline(
                      *world, c.steps, [&](bool d) { input.setKey("space", d); }, readKey),
                  c.frames)
            << c.steps;
        // "d|ud|" ends with Fire and space still down. Both are let go here; one frame latches the
        // release and a second clears it, so the next case starts from an empty reading.
        player.releaseAll();
        input.setKey("space", false);
        frames(2);
    }
}

// Eight calls leave six events: the second Fire, Move and controller-count calls repeat the
// current value and report nothing, while releaseAll reports two, Fire to 0 and Move to 0. It
// leaves the raw key and the controller count alone.
TEST_F(Input, FeedsAreReportedWhenTheyChangeSomething) {
    std::vector<InputEvent> fed;
    input.onFeed = [&](const InputEvent& e) { fed.push_back(e); };
    player.setAction("Fire", true);
    player.setAction("Fire", true);
    player.setAxis("Move", 0.5f);
    player.setAxis("Move", 0.5f);
    input.setKey("a", true);
    player.setControllerCount(1);
    player.setControllerCount(1);
    player.releaseAll();
    using K = InputEvent::Kind;
    EXPECT_EQ(fed, (std::vector<InputEvent>{{K::Action, "Player0", "Fire", 1},
                                            {K::Axis, "Player0", "Move", 0.5f},
                                            {K::Key, "", "a", 1},
                                            {K::Controllers, "Player0", "", 1},
                                            {K::Action, "Player0", "Fire", 0},
                                            {K::Axis, "Player0", "Move", 0}}));
}

TEST_F(Input, WhileADemoPlaysOnlyTheDemoFeeds) {
    int reported = 0;
    input.onFeed = [&](const InputEvent&) { ++reported; };
    // Blocked feeds are dropped, not queued: after the frame Fire, space and Move still read as
    // untouched. replay() passes the block but is not reported either, so a playing demo is not
    // fed back to whoever records through onFeed.
    input.setLiveInputBlocked(true);
    player.setAction("Fire", true);
    input.setKey("space", true);
    player.setAxis("Move", 1);
    input.replay({InputEvent::Kind::Action, "Player0", "Reload", 1});
    input.replay({InputEvent::Kind::Axis, "Player0", "Look", -0.25f});
    input.replay({InputEvent::Kind::Controllers, "Player1", "", 2});
    frames(1);
    EXPECT_EQ(reported, 0);
    EXPECT_FALSE(player.held("Fire"));
    EXPECT_FALSE(input.keyHeld("space"));
    EXPECT_EQ(player.axis("Move"), 0);
    EXPECT_TRUE(player.pressed("Reload"));
    EXPECT_EQ(player.axis("Look"), -0.25f);
    EXPECT_EQ(input.player("Player1").controllerCount(), 2);
}

TEST_F(Input, APlayerHandleResolvesOnlyWhileItsWorldAndPlayerExist) {
    // The handle does not simply return the address it was given: get() looks the player up by
    // name in the current world, which is why its answer changes below without a new assignment.
    ActionPlayerRef handle = &player;
    EXPECT_EQ(handle.get(), &player);
    EXPECT_EQ(ActionPlayerRef().get(), nullptr);
    {
        // A newer world is the current one: the handle finds that world's player, or none.
        World next;
        EXPECT_EQ(handle.get(), nullptr) << "no such player in the newer world yet";
        ActionPlayer& there = ActionInput::of(next).player("Player0");
        EXPECT_EQ(handle.get(), &there);
    }
    EXPECT_EQ(handle.get(), &player) << "back in the first world once the newer one is gone";
    // From here the fixture's input and player references dangle, so only the handle may be used.
    world.reset();
    EXPECT_EQ(handle.get(), nullptr) << "never a pointer into a world that is gone";
}

TEST(KeyNames, TheConsoleAndDemosKnowTheseKeys) {
    for (const char* k : {"space", "escape", "return", "tab", "a", "z", "0", "9", "up", "f12",
                          "mouse_left", "wheel_down", "pad_a", "pad_start", "pad_righttrigger"})
        EXPECT_TRUE(ActionInput::isKeyName(k)) << k;
    // Matching is exact and case-sensitive: "A" and "Space" fail where "a" and "space" pass,
    // function keys end before f13, and a prefix such as "pad_" needs a known name after it.
    for (const char* k : {"", "A", "Space", "f13", "ab", "-", "pad_", "pad_trigger", "mouse"})
        EXPECT_FALSE(ActionInput::isKeyName(k)) << k;
}

}  // namespace
}  // namespace wattle::test
