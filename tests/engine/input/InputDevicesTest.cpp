// Devices into actions: synthesised SDL events go in, the action player's frame comes out.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "DeviceEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ActionInput.h"
#include "engine/input/ControllerMapping.h"
#include "engine/input/InputDevices.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

// The number in a binding separates buttons from axes: 0 for an action, 1 or -1 for the direction
// in which a key pushes an axis. MoveY therefore has two entries, w driving it to 1 and s to -1.
// The tests also compare against a fresh copy of this set to tell whether the defaults are back.
BindingSet smallBindings() {
    BindingSet set;
    set.player = "P";
    set.moveX = "MoveX";
    set.moveY = "MoveY";
    set.lookX = "LookX";
    set.lookY = "LookY";
    set.bindings = {
        {"Fire", 0, {"mouse_left", "space", "pad_righttrigger"}},
        {"Reload", 0, {"r", "pad_x"}},
        {"Swap", 0, {"wheel_up", "wheel_down", "pad_y"}},
        {"Pause", 0, {"p", "pad_start"}},
        {"MoveY", 1, {"w"}},
        {"MoveY", -1, {"s"}},
    };
    set.mirrors = {{"Fire1", "Fire"}};
    // The touch tests rely on this placement: a finger at (0.9, 0.8) lands on the button, while
    // the look finger at (0.6, 0.5) stays clear of it.
    set.touchButtons = {{"Fire", {0.8f, 0.6f, 0.2f, 0.4f}}};
    return set;
}

// Tests feed events to the devices, run a frame, then read the player. The order matters, because
// the results become readable only once a frame has latched them.
class Devices : public WorldTest {
protected:
    Devices() : input(ActionInput::of(*world)), devices(InputDevices::of(*world)) {
        devices.setDefaults(smallBindings());
        player = &input.player("P");
    }
    void feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) devices.handle(e);
    }
    // P pressed, H held, R released: what the frame reads.
    std::string read(const std::string& action) const {
        return std::string(player->pressed(action) ? "P" : "") + (player->held(action) ? "H" : "") +
               (player->released(action) ? "R" : "");
    }
    ActionInput& input;
    InputDevices& devices;
    ActionPlayer* player = nullptr;
};

// Each case spans two frames, so the second reading shows whether a press lasted, ended with a
// release or vanished. A tap such as a wheel notch gives "PR" with no H, since it is already up
// again when the frame latches.
TEST_F(Devices, KeysAndMouseButtonsHoldTheirActionsFrameByFrame) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> first, second;  // fed before the first and the second frame
        const char* action;
        std::string frame1, frame2;
    };
    const Case cases[] = {
        {"down and up within one frame",
         {keyEvent(SDLK_r, true), keyEvent(SDLK_r, false)},
         {},
         "Reload",
         "PR",
         ""},
        {"a key repeat changes nothing",
         {keyEvent(SDLK_r, true), keyEvent(SDLK_r, true, true)},
         {keyEvent(SDLK_r, false)},
         "Reload",
         "PH",
         "R"},
        {"a wheel notch is a tap", {wheel(-1)}, {}, "Swap", "PR", ""},
        {"Fire1 follows Fire",
         {mouseButton(SDL_BUTTON_LEFT, true)},
         {mouseButton(SDL_BUTTON_LEFT, false)},
         "Fire1",
         "PH",
         "R"},
        {"one of two inputs let go keeps the action",
         {keyEvent(SDLK_SPACE, true), mouseButton(SDL_BUTTON_LEFT, true)},
         {keyEvent(SDLK_SPACE, false)},
         "Fire",
         "PH",
         "H"},
        {"touches arriving as mouse clicks do not fire",
         {mouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID)},
         {},
         "Fire",
         "",
         ""},
        {"a key held across a focus loss is dropped without a release",
         {keyEvent(SDLK_p, true)},
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         "Pause",
         "PH",
         ""},
    };
    for (const Case& c : cases) {
        feed(c.first);
        frames(1);
        EXPECT_EQ(read(c.action), c.frame1) << c.what;
        feed(c.second);
        frames(1);
        EXPECT_EQ(read(c.action), c.frame2) << c.what;
        // Some cases end with an input still down, such as the mouse button after space was let
        // go. Losing focus drops it without a release; otherwise the next case would still read
        // "H" for Fire.
        feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
        frames(2);
    }
}

// While the look offers to capture the pointer, the primary click only does that: the raw
// button goes down and up, no action does. Not offered, or with the pointer captured, it fires.
TEST_F(Devices, TheClickThatCapturesThePointerPressesNoAction) {
    // The third case shows that being captured outweighs the offer: there is nothing left to
    // capture, so the click counts as an ordinary shot.
    struct Case {
        bool offered, locked;
        std::string fire1, fire2;
    } cases[] = {{true, false, "", ""}, {false, false, "PH", "R"}, {true, true, "PH", "R"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered ? "offered" : "not offered") +
                     (c.locked ? ", captured" : ", free"));
        input.setPointerLocked(c.locked);
        if (c.offered)
            input.offerPointerCapture();
        feed({mouseButton(SDL_BUTTON_LEFT, true)});
        frames(1);
        EXPECT_EQ(read("Fire"), c.fire1);
        // The raw button is checked in every case, since code that captures the pointer on a click
        // still has to see it when the action is withheld.
        EXPECT_TRUE(input.keyPressed("mouse_left"));
        if (c.offered)
            input.offerPointerCapture();
        // The frame above used up the first offer, so it is renewed before the button goes up, as
        // a look that offers capture every frame would do.
        feed({mouseButton(SDL_BUTTON_LEFT, false)});
        frames(1);
        EXPECT_EQ(read("Fire"), c.fire2);
        EXPECT_TRUE(input.keyReleased("mouse_left"));
    }
    // An offer lapses once a frame has passed without it.
    input.setPointerLocked(false);
    input.offerPointerCapture();
    frames(1);
    feed({mouseButton(SDL_BUTTON_LEFT, true)});
    frames(1);
    EXPECT_EQ(read("Fire"), "PH");
}

// With a touch screen touch is always in use. Without one it is from the first touch on, until
// keys, mouse or controller are used when no touch has come for a while.
TEST_F(Devices, TouchIsInUseOnlyWhereThereIsTouch) {
    // This has to come before setTouchScreen(false), as it checks the starting value.
    EXPECT_TRUE(devices.touchInUse()) << "a touch screen unless the platform says otherwise";
    devices.setTouchScreen(false);
    feed({mouseMotion(5, 0), keyEvent(SDLK_w, true), keyEvent(SDLK_w, false)});
    EXPECT_FALSE(devices.touchInUse());
    feed({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
    EXPECT_TRUE(devices.touchInUse());
    frames(9 * 60);
    // A key press this soon does not end touch use. Together with the last check this places the
    // limit above 9 s and at no more than 11 s since the latest touch.
    feed({keyEvent(SDLK_w, true), mouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(devices.touchInUse()) << "9 s after the touch";
    frames(2 * 60);
    // The synthetic click counts neither as mouse use nor as a new touch. If it renewed the touch
    // time, the mouse motion below would come too early to end touch use.
    feed({mouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(devices.touchInUse()) << "a touch seen as the mouse is no mouse";
    feed({keyEvent(SDLK_w, false)});
    EXPECT_TRUE(devices.touchInUse()) << "a key going up is no new use";
    feed({mouseMotion(5, 0)});
    EXPECT_FALSE(devices.touchInUse()) << "11 s after the touch";
}

TEST_F(Devices, FocusLossDropsKeysActionsAndAxesSilentlyAndTellsTheGame) {
    int lost = 0;
    devices.onFocusLost = [&] { ++lost; };
    feed({keyEvent(SDLK_p, true), keyEvent(SDLK_w, true)});
    frames(1);
    // These two checks stop the test if nothing was held; without them the empty readings after
    // the focus loss would prove nothing.
    ASSERT_TRUE(input.keyHeld("p"));
    ASSERT_EQ(player->axis("MoveY"), 1);
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    frames(1);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(read("Pause"), "");
    // Dropped means neither held nor released, so game code that acts on a release is not set off
    // by switching windows.
    EXPECT_FALSE(input.keyHeld("p") || input.keyReleased("p"));
    EXPECT_EQ(player->axis("MoveY"), 0);
    // The key's own release, arriving after focus is back, releases nothing.
    feed({keyEvent(SDLK_p, false)});
    frames(1);
    EXPECT_EQ(read("Pause"), "");
}

// LookX carries the movement of one frame, not a speed, so the sum over a second must not depend
// on how many frames share it. 1440 counts at 0.05 each give 72 at every rate.
TEST_F(Devices, TheSameMouseMovementTurnsTheSameAtAnyFrameRate) {
    const float total = 1440;  // mouse counts over one second
    for (int fps : {30, 60, 144}) {
        devices.setPointerLocked(true);
        float sumX = 0, sumY = 0;
        for (int f = 0; f < fps; ++f) {
            // 1440 divides evenly by all three rates, giving steps of 48, 24 and 10, so the cast
            // loses no counts and the sums can be compared exactly.
            int step = static_cast<int>(total / fps);
            // The step is split over two events, so the devices have to add up the motion within a
            // frame rather than keep the last event.
            feed({mouseMotion(step / 2, -step / 2),
                  mouseMotion(step - step / 2, -(step - step / 2))});
            world->step(1.0f / fps);
            sumX += player->axis("LookX");
            sumY += player->axis("LookY");
        }
        EXPECT_FLOAT_EQ(sumX, total * 0.05f) << fps << " fps";
        EXPECT_FLOAT_EQ(sumY, total * 0.05f) << fps << " fps (moving the mouse away looks up)";
        frames(1);
        EXPECT_EQ(player->axis("LookX"), 0) << "a still mouse does not turn";
        // A free pointer (menus) does not look.
        devices.setPointerLocked(false);
        // The frame after this motion must read 0, and the next pass locks the pointer again
        // before it starts to sum.
        feed({mouseMotion(50, 0)});
        frames(1);
        EXPECT_EQ(player->axis("LookX"), 0);
    }
}

// Idle devices leave the axes alone: what another feeder (the console, an autoplay driver) set
// holds until a device's own value changes, and then the device wins.
TEST_F(Devices, IdleDevicesKeepAnAxisAnotherFeederSet) {
    frames(1);
    player->setAxis("MoveY", 0.5f);
    player->setAxis("LookX", 3);
    frames(3);
    EXPECT_EQ(player->axis("MoveY"), 0.5f);
    EXPECT_EQ(player->axis("LookX"), 3);
    feed({keyEvent(SDLK_w, true)});
    frames(1);
    EXPECT_EQ(player->axis("MoveY"), 1);
    feed({keyEvent(SDLK_w, false)});
    frames(1);
    // Letting go of w sets the axis to 0; the 0.5 fed earlier does not come back once a device has
    // taken over.
    EXPECT_EQ(player->axis("MoveY"), 0);
}

TEST_F(Devices, TouchStickLookDragAndButtons) {
    // A 1000 x 500 point window; the drawable may be larger, the points are what count.
    feed({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500)});
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f)});
    frames(1);
    EXPECT_EQ(player->axis("MoveY"), 0) << "hidden touch controls do nothing";

    devices.setTouchControlsShown(true);
    // Finger 1 goes down again because its first touch came while the controls were hidden. Where
    // a finger lands decides its role: the left one becomes the stick, measured from its starting
    // point, and the right one drags the look.
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f),
          finger(SDL_FINGERMOTION, 1, 0.25f, 0.44f),    // 30 points up: half the 60 point radius
          finger(SDL_FINGERMOTION, 2, 0.61f, 0.49f)});  // 10 points right, 5 up
    frames(1);
    EXPECT_NEAR(player->axis("MoveY"), 0.5f, 1e-4f);
    EXPECT_NEAR(player->axis("MoveX"), 0, 1e-4f);
    // Drag distance in points times 0.1: 10 points right give 1, 5 points up give 0.5. Up is
    // positive, although finger y grows downwards.
    EXPECT_NEAR(player->axis("LookX"), 10 * 0.1f, 1e-4f);
    EXPECT_NEAR(player->axis("LookY"), 5 * 0.1f, 1e-4f);
    // The stick is measured from where the finger went down, not from its last position: 0.37 -
    // 0.25 is 120 points against a radius of 60, and the result is held at 1.
    feed({finger(SDL_FINGERMOTION, 1, 0.37f, 0.5f)});  // 120 points right: past full travel
    frames(1);
    EXPECT_NEAR(player->axis("MoveX"), 1, 1e-4f);
    EXPECT_EQ(player->axis("LookX"), 0) << "a resting finger does not turn";

    // Fingers 1 and 2 are still down, so the button has to work as a third touch beside the stick
    // and the look.
    feed({finger(SDL_FINGERDOWN, 3, 0.9f, 0.8f)});
    frames(1);
    EXPECT_EQ(read("Fire"), "PH");
    EXPECT_EQ(read("Fire1"), "PH");
    feed({finger(SDL_FINGERUP, 3, 0.9f, 0.8f), finger(SDL_FINGERUP, 1, 0.37f, 0.5f)});
    frames(1);
    EXPECT_EQ(read("Fire"), "R");
    EXPECT_EQ(player->axis("MoveX"), 0);

    // Hiding the controls lets go of what they held, without a release.
    feed({finger(SDL_FINGERDOWN, 3, 0.9f, 0.8f)});
    frames(1);
    devices.setTouchControlsShown(false);
    frames(1);
    EXPECT_EQ(read("Fire"), "");
}

// One thumb aims and shoots: the finger on Fire holds it and turns the view as it moves; a
// finger on a plain button only holds it.
TEST_F(Devices, AFingerOnAButtonThatAlsoLooksTurnsTheViewWhileItHolds) {
    feed({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500)});
    devices.setTouchButtons(
        {{"Fire", {0.8f, 0.6f, 0.2f, 0.4f}, true}, {"Reload", {0.6f, 0.8f, 0.1f, 0.2f}, false}});
    devices.setTouchControlsShown(true);
    feed({finger(SDL_FINGERDOWN, 1, 0.85f, 0.7f), finger(SDL_FINGERMOTION, 1, 0.87f, 0.69f)});
    frames(1);
    EXPECT_EQ(read("Fire"), "PH");
    EXPECT_TRUE(devices.touchHeld("Fire"));
    EXPECT_NEAR(player->axis("LookX"), 20 * 0.1f, 1e-4f);
    EXPECT_NEAR(player->axis("LookY"), 5 * 0.1f, 1e-4f);
    feed({finger(SDL_FINGERMOTION, 1, 0.95f, 0.69f)});  // dragged off the button: still Fire
    frames(1);
    EXPECT_EQ(read("Fire"), "H");
    EXPECT_NEAR(player->axis("LookX"), 80 * 0.1f, 1e-4f);
    feed({finger(SDL_FINGERUP, 1, 0.95f, 0.69f), finger(SDL_FINGERDOWN, 2, 0.65f, 0.9f),
          finger(SDL_FINGERMOTION, 2, 0.67f, 0.9f)});
    frames(1);
    EXPECT_FALSE(devices.touchHeld("Fire"));
    EXPECT_TRUE(devices.touchHeld("Reload"));
    EXPECT_EQ(player->axis("LookX"), 0) << "Reload's finger does not look";
}

// What the devices feed, replayed frame by frame into another world, reads the same.
TEST_F(Devices, RecordedDeviceEffectsReplayToTheSameFrames) {
    // The list starts with one empty entry and every latch opens another, so recorded[f] holds
    // what was fed ahead of latch f. After the last frame one surplus entry remains.
    std::vector<std::vector<InputEvent>> recorded(1);
    input.onFeed = [&](const InputEvent& e) { recorded.back().push_back(e); };
    input.onLatch = [&] { recorded.emplace_back(); };
    // The frames cover a hold, a silent drop, taps inside one frame and no input at all. The focus
    // loss matters most: it must replay as a drop, without turning into a release.
    const std::vector<std::vector<SDL_Event>> session = {
        {keyEvent(SDLK_p, true), keyEvent(SDLK_w, true)},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {keyEvent(SDLK_r, true), keyEvent(SDLK_r, false), wheel(1)},
        {},
    };
    std::vector<std::string> live;
    for (auto& events : session) {
        feed(events);
        frames(1);
        live.push_back(read("Pause") + read("Reload") + read("Swap") + "/" +
                       std::to_string(player->axis("MoveY")) + (input.keyHeld("p") ? "p" : ""));
    }
    // No bindings are set in this world, so equal readings have to come from the recorded feeds
    // alone.
    World other;
    ActionInput& again = ActionInput::of(other);
    std::vector<std::string> replayed;
    // Counting by the session leaves out the surplus last entry of the recording. Each frame's
    // events go in before the step, so that they latch in the same frame as they did live.
    for (std::size_t f = 0; f < session.size(); ++f) {
        for (const InputEvent& e : recorded[f]) again.replay(e);
        other.step(1.0f / 60);
        ActionPlayer& p = again.player("P");
        auto r = [&](const char* a) {
            return std::string(p.pressed(a) ? "P" : "") + (p.held(a) ? "H" : "") +
                   (p.released(a) ? "R" : "");
        };
        replayed.push_back(r("Pause") + r("Reload") + r("Swap") + "/" +
                           std::to_string(p.axis("MoveY")) + (again.keyHeld("p") ? "p" : ""));
    }
    EXPECT_EQ(replayed, live);
}

// --- The bindings file and the mapping window ---

// A new input replaces only the binding's input of the same device: a key its key, a mouse
// button or wheel turn its mouse input, a controller button its controller button. Taken from
// another binding, the input leaves that one.
TEST_F(Devices, ARebindingReplacesOnlyTheInputOfItsOwnDevice) {
    struct Case {
        std::string input;
        std::vector<std::string> fire, other;  // Fire's inputs after, and the other binding's
        const char* otherLabel;
    } cases[] = {
        {"f", {"mouse_left", "pad_righttrigger", "f"}, {"r", "pad_x"}, "Reload"},
        {"mouse_right", {"space", "pad_righttrigger", "mouse_right"}, {"r", "pad_x"}, "Reload"},
        {"pad_a", {"mouse_left", "space", "pad_a"}, {"r", "pad_x"}, "Reload"},
        {"r", {"mouse_left", "pad_righttrigger", "r"}, {"pad_x"}, "Reload"},
        {"wheel_up", {"space", "pad_righttrigger", "wheel_up"}, {"wheel_down", "pad_y"}, "Swap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        devices.restoreDefaults();
        ASSERT_TRUE(devices.rebind("Fire", c.input));
        EXPECT_EQ(devices.bindings().find("Fire")->inputs, c.fire);
        EXPECT_EQ(devices.bindings().find(c.otherLabel)->inputs, c.other);
    }
}

class BindingsFile : public Devices {
protected:
    BindingsFile() {
        file = (folder / "bindings.json").string();
        devices.setBindingsPath(file);
    }
    TempDir temp_{"wattle-bindings"};
    fs::path folder = temp_.path();
    std::string file;
};

TEST_F(BindingsFile, ARebindingIsSavedAndReadBack) {
    auto& mapping = world->createObject("Mapper").add<ControllerMapping>();
    // Until a key arrives the mapping waits and takes the next one for itself. Its press and its
    // later release are both withheld from actions and raw keys, so the game never sees half of a
    // keystroke.
    ASSERT_TRUE(mapping.beginRebind("Reload"));
    feed({keyEvent(SDLK_t, true)});
    frames(1);
    EXPECT_FALSE(mapping.Waiting);
    EXPECT_EQ(read("Reload"), "") << "the key that rebinds is not the game's";
    EXPECT_FALSE(input.keyHeld("t"));
    feed({keyEvent(SDLK_t, false)});
    frames(1);
    EXPECT_FALSE(input.keyReleased("t")) << "nor is its release";

    // Escape cancels; a controller button replaces only the buttons.
    mapping.beginRebind("Reload");
    feed({keyEvent(SDLK_ESCAPE, true), keyEvent(SDLK_ESCAPE, false)});
    EXPECT_FALSE(mapping.Waiting);
    // Inputs are replaced by kind: t took the place of r, and pad_x stayed. The new key is added
    // at the end, which gives the order pad_x, t. The cancelled second attempt changed nothing.
    EXPECT_EQ(devices.bindings().find("Reload")->inputs, (std::vector<std::string>{"pad_x", "t"}));
    devices.setDeadZone(0.35f);
    ASSERT_TRUE(mapping.save());

    // A second world reads the file afresh, so the values cannot come from memory. It is given the
    // defaults as well, and what was saved has to win over them.
    World next;
    InputDevices& reread = InputDevices::of(next);
    reread.setBindingsPath(file);
    reread.setDefaults(smallBindings());
    EXPECT_EQ(reread.bindings().find("Reload")->inputs, (std::vector<std::string>{"pad_x", "t"}));
    EXPECT_FLOAT_EQ(reread.bindings().deadZone, 0.35f);
    reread.handle(keyEvent(SDLK_t, true));
    next.step(1.0f / 60);
    EXPECT_TRUE(ActionInput::of(next).player("P").pressed("Reload"));

    mapping.RestoreDefaults();
    EXPECT_EQ(devices.bindings(), smallBindings());
}

TEST_F(BindingsFile, AFileThatIsNoJsonObjectGivesTheDefaultsOneLogLineAndIsKeptAside) {
    for (const std::string text : {"{\"bindings\": {\"Reload\": [\"t\"]", "[1, 2]"}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
        Log::clear();
        EXPECT_FALSE(devices.loadBindings()) << text;
        EXPECT_EQ(devices.bindings(), smallBindings()) << text;
        EXPECT_THAT(Log::lines(), testing::ElementsAre("Bindings file " + file +
                                                       " is not a JSON object; kept as " + file +
                                                       ".damaged; using the default bindings"));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(slurp(file + ".damaged"), text);
        // Only the player's save writes the file again; the damaged one stays.
        ASSERT_TRUE(devices.saveBindings());
        EXPECT_TRUE(devices.loadBindings());
        EXPECT_EQ(slurp(file + ".damaged"), text);
    }
}

// One odd value costs only itself: the rest of the file is read, the value is clamped or
// skipped with one line naming it, and the file stays where it is. The stated ends of a range
// are inside it, though 0.9 is no float.
TEST_F(BindingsFile, OneOddValueIsClampedOrSkippedWithOneLineAndTheRestIsRead) {
    struct Case {
        std::string field;  // beside "bindings": {"Reload": ["t"]}
        std::string line;   // the one line after "Bindings file FILE: "; empty for none
        float deadZone, mouse;
    };
    const float dz = smallBindings().deadZone, ms = smallBindings().mouseSensitivity;
    const Case cases[] = {
        {R"("deadZone": 2)", "\"deadZone\" is 2, outside 0 to 0.9; clamped to 0.9", kMaxDeadZone,
         ms},
        {R"("deadZone": 0.9)", "", kMaxDeadZone, ms},
        {R"("deadZone": 0)", "", 0, ms},
        {R"("mouseSensitivity": 10000)", "", dz, kMaxSensitivity},
        {R"("mouseSensitivity": 0.0001)", "", dz, kMinSensitivity},
        {R"("mouseSensitivity": -1)", "\"mouseSensitivity\" is -1, outside", dz, kMinSensitivity},
        {R"("mouseSensitivity": 1e300)",
         "\"mouseSensitivity\" is 1e+300, outside 0.0001 to 10000; clamped to 10000", dz,
         kMaxSensitivity},
        {R"("deadZone": "wide")", "\"deadZone\" is \"wide\", not a number; the default kept", dz,
         ms},
        {R"("extra": {"mine": [1, 2]})", "", dz, ms},
        {R"("bindings2": 3)", "", dz, ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string text = R"({"bindings": {"Reload": ["t"]}, )" + c.field + "}";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Log::clear();
        EXPECT_TRUE(devices.loadBindings());
        EXPECT_EQ(devices.bindings().find("Reload")->inputs, std::vector<std::string>{"t"});
        EXPECT_FLOAT_EQ(devices.bindings().deadZone, c.deadZone);
        EXPECT_FLOAT_EQ(devices.bindings().mouseSensitivity, c.mouse);
        if (c.line.empty()) {
            EXPECT_THAT(Log::lines(), testing::IsEmpty());
        } else {
            ASSERT_EQ(Log::lines().size(), 1u);
            EXPECT_THAT(Log::lines()[0],
                        testing::StartsWith("Bindings file " + file + ": " + c.line));
        }
        EXPECT_EQ(slurp(file), text) << "the file stays as it was until the player saves";
        EXPECT_FALSE(fs::exists(file + ".damaged"));
    }
}

TEST_F(BindingsFile, OddBindingsCostOnlyThemselvesAndUnknownFieldsAreKept) {
    std::ofstream(file, std::ios::binary)
        << R"({"bindings": {"Reload": ["t", "T", 4, "pad_x"], "Jump": ["j"], "Pause": "p"},
               "extra": {"mine": [1, 2]}})";
    Log::clear();
    EXPECT_TRUE(devices.loadBindings());
    EXPECT_EQ(devices.bindings().find("Reload")->inputs, (std::vector<std::string>{"t", "pad_x"}));
    EXPECT_EQ(devices.bindings().find("Pause")->inputs, smallBindings().find("Pause")->inputs);
    EXPECT_EQ(Log::lines().size(), 4u) << "one line for each odd value";
    ASSERT_TRUE(devices.saveBindings());
    EXPECT_THAT(slurp(file), testing::HasSubstr(R"("mine": [)")) << "an unknown field is kept";
    ASSERT_TRUE(devices.loadBindings());
    EXPECT_EQ(devices.bindings().otherFields.count("extra"), 1u);
}

// A list that names no known input keeps the action's defaults, so a typing slip or another
// version's names never leave it unplayable, nor does the next save make that last; a mix keeps
// the known names; an empty list unbinds; a label of no action here is kept for the next save.
TEST_F(BindingsFile, AnActionKeepsItsDefaultsWhenNothingItListsIsAnInput) {
    const std::vector<std::string> fire = smallBindings().find("Fire")->inputs;
    const struct {
        const char* list;
        std::vector<std::string> inputs;
        const char* line;  // after "Bindings file FILE: ", among the lines; empty for none
    } cases[] = {
        {R"(["Nope"])", fire, "\"bindings\".\"Fire\" names no known input; its defaults kept"},
        {R"(["Nope", 3, "Zilch"])", fire, "\"bindings\".\"Fire\" names no known input"},
        {R"(["Nope", "t"])", {"t"}, "\"bindings\".\"Fire\" holds \"Nope\""},
        {R"([])", {}, ""},
        {R"(["t", "pad_a"])", {"t", "pad_a"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << R"({"bindings": {"Fire": )" << c.list << R"(, "Jump": ["space"]}})";
        Log::clear();
        ASSERT_TRUE(devices.loadBindings());
        EXPECT_EQ(devices.bindings().find("Fire")->inputs, c.inputs);
        if (*c.line) {
            EXPECT_THAT(Log::lines(), testing::Contains(testing::StartsWith("Bindings file " +
                                                                            file + ": " + c.line)));
        }
        // Saved and read again: the same inputs, and "Jump" still there as it stood.
        ASSERT_TRUE(devices.saveBindings());
        EXPECT_THAT(slurp(file), testing::HasSubstr("\"Jump\": [\n      \"space\"\n    ]"));
        ASSERT_TRUE(devices.loadBindings());
        EXPECT_EQ(devices.bindings().find("Fire")->inputs, c.inputs);
        EXPECT_EQ(devices.bindings().otherBindings.count("Jump"), 1u);
    }
}

// A program that keeps the look settings in a file of its own (the game's settings page) leaves
// them out of the bindings file, and keeps any it finds there as they stood, unused.
TEST_F(BindingsFile, LookSettingsOwnedElsewhereAreNeitherReadNorWrittenHere) {
    BindingSet owned = smallBindings();
    owned.lookSettingsInFile = false;
    devices.setDefaults(owned);
    std::ofstream(file, std::ios::binary) << R"({"mouseSensitivity": 2, "deadZone": 0.5})";
    Log::clear();
    ASSERT_TRUE(devices.loadBindings());
    EXPECT_THAT(Log::lines(),
                testing::ElementsAre(testing::HasSubstr("\"deadZone\" is the settings file's"),
                                     testing::HasSubstr("\"mouseSensitivity\" is the settings")));
    EXPECT_FLOAT_EQ(devices.bindings().mouseSensitivity, owned.mouseSensitivity);
    EXPECT_FLOAT_EQ(devices.bindings().deadZone, owned.deadZone);
    devices.setMouseSensitivity(0.3f);
    ASSERT_TRUE(devices.saveBindings());
    EXPECT_THAT(slurp(file), testing::HasSubstr(R"("mouseSensitivity": 2)")) << "kept as it stood";
    EXPECT_THAT(slurp(file), testing::Not(testing::HasSubstr("0.3")));
}

// --- Game controllers, through SDL's own layer with virtual devices ---

class Controllers : public Devices {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running; the destructor still runs and finds
        // no virtual devices to detach.
        if (!devices.openControllers())
            GTEST_SKIP() << "no game-controller layer here";
    }
    ~Controllers() override {
        // Detaching a device moves the later ones down an index, so the loop runs from the end and
        // skips none. Real controllers on the machine are left attached.
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index)
            if (SDL_JoystickIsVirtual(index))
                SDL_JoystickDetachVirtual(index);
    }
    // Plugs in a virtual controller and returns its instance id.
    SDL_JoystickID plugIn() {
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The index may change as devices come and go, while the instance id stays with the
        // device. The added event takes the index; button, axis and removal events take the id.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        feed({padDevice(true, index)});
        return id;
    }
    void unplug(SDL_JoystickID id) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == id)
                SDL_JoystickDetachVirtual(index);
        feed({padDevice(false, id)});
    }
};

TEST_F(Controllers, UnpluggedWhileAButtonIsHeldDropsItsActionsSilently) {
    int lost = 0;
    devices.onControllerLost = [&] { ++lost; };
    SDL_JoystickID first = plugIn();
    frames(1);
    EXPECT_EQ(player->controllerCount(), 1);
    SDL_JoystickID second = plugIn();  // hot plug, while running
    // Fire gets two sources, the right trigger and space, while Reload has only the pad's X. Using
    // the first pad also makes it the one in use, so its loss is the one reported.
    feed({padButton(first, SDL_CONTROLLER_BUTTON_X, true), keyEvent(SDLK_SPACE, true),
          padAxis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1)});
    frames(1);
    EXPECT_EQ(player->controllerCount(), 2);
    EXPECT_EQ(read("Reload"), "PH");
    EXPECT_TRUE(input.keyHeld("pad_x"));

    unplug(second);  // not the one in use: no pause
    EXPECT_EQ(lost, 0);
    unplug(first);
    frames(1);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(player->controllerCount(), 0);
    EXPECT_EQ(read("Reload"), "");
    EXPECT_FALSE(input.keyHeld("pad_x") || input.keyReleased("pad_x"));
    // The trigger's hold went with the pad, but space keeps the action down: it reads "H" alone,
    // neither released nor pressed anew.
    EXPECT_EQ(read("Fire"), "H") << "the keyboard still holds it";
    // Events of a controller that is gone change nothing.
    feed({padButton(first, SDL_CONTROLLER_BUTTON_X, false)});
    frames(1);
    EXPECT_EQ(read("Reload"), "");
}

// The mapping file beside the preferences is read once into its table, this platform's lines
// only. (SDL maps a virtual controller by itself, so which line a real one gets is the table's
// test, ControllerMappings.*.)
TEST_F(Controllers, TheMappingFileIsReadOnceForThisPlatform) {
    TempDir temp("wattle-mapping");
    const fs::path folder = temp.path();
    {
        std::ofstream out(folder / "gamecontrollerdb.txt");
        for (int n = 0; n < 10000; ++n) {
            char guid[33];
            std::snprintf(guid, sizeof guid, "05000000%08x000000000000%04x", n, n % 7);
            out << guid << ",Pad " << n << ",a:b0,b:b1,platform:" << SDL_GetPlatform() << ",\n";
            if (n % 2)
                out << guid << ",Elsewhere,a:b0,platform:NoSuchPlatform,\n";
        }
    }
    World w;
    InputDevices& mapped = InputDevices::of(w);
    mapped.setBindingsPath((folder / "bindings.json").string());
    Log::clear();
    ASSERT_TRUE(mapped.openControllers());
    EXPECT_TRUE(Log::contains("Controller mapping file " +
                              (folder / "gamecontrollerdb.txt").string() +
                              ": 10000 controllers of " + SDL_GetPlatform()))
        << testing::PrintToString(Log::lines());
}

TEST_F(Controllers, SticksHaveADeadZoneAndTriggersAreButtons) {
    SDL_JoystickID pad = plugIn();
    struct Case {
        float stick, moveX;
    };
    // Dead zone 0.2: the travel beyond it stretches to the full range.
    const Case cases[] = {{0.1f, 0}, {0.2f, 0}, {-0.6f, -0.5f}, {1.0f, 1.0f}};
    // A stick at -0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5 with its sign kept. The rescaling makes
    // the axis start from 0 at the edge of the dead zone instead of jumping to 0.2.
    for (const Case& c : cases) {
        feed({padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.stick)});
        frames(1);
        EXPECT_NEAR(player->axis("MoveX"), c.moveX, 1e-3f) << c.stick;
    }
    // SDL reports a stick pushed forward as negative y, so the sign is turned round for MoveY.
    feed({padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0), padAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -1)});
    frames(1);
    EXPECT_NEAR(player->axis("MoveY"), 1, 1e-3f) << "stick forward walks forward";

    struct Pull {
        float trigger;
        bool held;
    };
    // The order matters because 0.45 appears twice with different answers: not enough to press
    // from rest, yet enough to keep holding after 0.7. The gap between the two limits stops a
    // trigger resting near one of them from flickering.
    for (Pull p : {Pull{0.45f, false}, Pull{0.7f, true}, Pull{0.45f, true}, Pull{0.3f, false}}) {
        feed({padAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, p.trigger)});
        frames(1);
        EXPECT_EQ(player->held("Fire"), p.held) << p.trigger;
    }
}

TEST_F(Controllers, TheRightStickTurnsAtOneRateWhateverTheFrameRate) {
    SDL_JoystickID pad = plugIn();
    // One event is enough for all three rates: unlike mouse motion, a stick keeps turning until
    // its value changes.
    feed({padAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0.6f)});  // 0.5 past the dead zone
    for (int fps : {30, 60, 144}) {
        float sum = 0;
        for (int f = 0; f < fps; ++f) {
            world->step(1.0f / fps);
            sum += player->axis("LookX");
        }
        // Half deflection turns 0.5 * 60 = 30 in a second, so a frame's share must shrink with its
        // length: about 1 at 30 fps, 0.5 at 60 and 0.21 at 144.
        EXPECT_NEAR(sum, 0.5f * 60, 0.05f) << fps << " fps";
    }
}

}  // namespace
}  // namespace wattle::test
