#pragma once
// The devices behind the action-input service: keyboard, mouse, game controllers and touch,
// turned into the bound actions and axes of one player and into raw keys. Everything goes
// through ActionInput's feed, so demos record its effect and a playback blocks it.
//
// Feed it every SDL event with handle(); the per-frame values (mouse motion, sticks, look
// drags) are fed by update(), which ActionInput runs at the start of each frame.
#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/WorldService.h"
#include "engine/input/Bindings.h"
#include "engine/input/ControllerMappings.h"

namespace wattle {

class World;
class ActionInput;

class InputDevices : public WorldService {
public:
    // The world's devices, made on first use (headless runs open no device).
    static InputDevices& of(World& world);
    explicit InputDevices(World& world);
    ~InputDevices() override;

    // --- Bindings ---
    // The game's defaults (its start hook); the player's file, if any, is read over them.
    void setDefaults(BindingSet defaults);
    const BindingSet& defaults() const { return defaults_; }
    const BindingSet& bindings() const { return bindings_; }
    // The player's bindings file (beside the preferences). Empty: nothing is read or saved.
    void setBindingsPath(std::string path) { path_ = std::move(path); }
    const std::string& bindingsPath() const { return path_; }
    // Reads the file over the defaults. A missing file leaves the defaults; a damaged one is
    // renamed aside unchanged, one log line names it and the defaults stay (returns false).
    bool loadBindings();
    // Writes the bindings file the safe way (temporary file, flush, rename). False with a log
    // line when it cannot.
    bool saveBindings();
    // Makes `input` the one key (or, for a controller button, the one button) of the binding
    // labelled `label`, and takes it off every other binding. False for an unknown label or
    // input name.
    bool rebind(std::string_view label, const std::string& input);
    void restoreDefaults();

    // Look settings and the dead zone, clamped to their valid ranges (Bindings.h).
    void setMouseSensitivity(float v);
    void setStickSensitivity(float v);
    void setTouchSensitivity(float v);
    void setDeadZone(float v);

    // --- Devices ---
    // Starts SDL's game-controller layer (its own mapping database, plus the user mapping
    // file beside the bindings, "gamecontrollerdb.txt"). Controllers plugged in now or later
    // arrive as device events.
    bool openControllers();
    int controllerCount() const { return static_cast<int>(pads_.size()); }
    // The window's size in screen points, which touch positions are mapped through.
    void setWindowSize(int width, int height);

    void handle(const SDL_Event& event);
    void update();

    // Mouse look: SDL's relative mode, pointer hidden and held in the window. The look
    // component decides when; free (the default) the mouse does not look.
    void setPointerLocked(bool locked);
    bool pointerLocked() const { return pointerLocked_; }

    // Touch where there is touch: on a device with a touch screen (the default; the windowed
    // back end says when there is none) touch is always in use; elsewhere only from the first
    // touch until keys, mouse or controller have been used with no touch for a while.
    void setTouchScreen(bool present) { touchScreen_ = present; }
    bool touchInUse() const { return touchScreen_ || touchSeen_; }
    // Keeps touchInUse() up to date from each event, also those the interface takes (a tap on
    // a menu is a touch too). handle() calls it itself.
    void noteDevice(const SDL_Event& e);
    static constexpr double kTouchIdleSeconds = 10;  // real time without a touch

    // On-screen touch controls act (and are drawn) only while the game shows them.
    void setTouchControlsShown(bool shown);
    bool touchControlsShown() const { return touchShown_; }
    const std::vector<TouchButton>& touchButtons() const { return bindings_.touchButtons; }
    // Where the buttons are now (the game follows its drawn controls); fingers already down
    // keep what they hold.
    void setTouchButtons(std::vector<TouchButton> buttons) {
        bindings_.touchButtons = std::move(buttons);
    }
    // How far the touch stick travels, as a fraction of the screen's height (the game follows
    // its drawn ring); a stick already held keeps its centre.
    void setStickRadius(float fractionOfHeight) {
        if (fractionOfHeight > 0)
            bindings_.stickRadius = fractionOfHeight;
    }
    // A turn of the look axes from elsewhere (the device's gyroscope), in look axis units, added
    // to the next frame's look with the mouse's and the drags'.
    void addLookTurn(float x, float y) {
        turnX_ += x;
        turnY_ += y;
    }
    // Whether a finger holds an on-screen button of `action` (its pressed look).
    bool touchHeld(const std::string& action) const;
    // The touch stick's centre and finger in normalised coordinates, while a finger holds it.
    bool touchStickActive(float& centreX, float& centreY, float& fingerX, float& fingerY) const;

    // The controller last used is gone (its held actions were dropped silently).
    std::function<void()> onControllerLost;
    // The window lost focus (every held action and key was dropped silently).
    std::function<void()> onFocusLost;

    // Rebinding: the next key or button that goes down goes to `done` instead of the game
    // (its release is swallowed too); Escape gives an empty name (cancelled).
    void captureNextInput(std::function<void(const std::string& input)> done);
    void cancelCapture() { capture_ = nullptr; }
    bool capturing() const { return static_cast<bool>(capture_); }

private:
    struct Pad {
        SDL_GameController* handle = nullptr;
        std::set<std::string> down;
        float leftX = 0, leftY = 0, rightX = 0, rightY = 0;  // -1..1, y down as SDL gives it
    };
    struct Finger {
        enum class Role { Button, Stick, Look } role;
        std::string action;            // buttons
        bool looks = false;            // a button whose finger also drags the view
        float startX = 0, startY = 0;  // stick centre, normalised
        float x = 0, y = 0;            // where the finger is now, normalised
    };

    ActionInput& input();
    void padInput(SDL_JoystickID id, const std::string& name, bool down);
    void keyInput(const std::string& name, bool down);
    void mouseButton(Uint8 button, bool down);
    bool inputDown(const std::string& name) const;
    bool actionDown(const std::string& action) const;
    // Feeds every action whose state changed; those let go are released, or dropped silently.
    void refreshActions(bool silently);
    void addController(int deviceIndex);
    // Hands SDL the mapping line of the joystick at `deviceIndex`, if the file has one; true when
    // that made it a controller SDL has not announced.
    bool applyMapping(int deviceIndex);
    void removeController(SDL_JoystickID id);
    void padAxis(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 value);
    void touch(const SDL_TouchFingerEvent& e, bool down, bool up);
    void loseFocus();
    void clearFingers();
    void applyPointerLock();
    // A stick position with the dead zone taken out and the rest stretched to full travel.
    void deadZoned(float x, float y, float& outX, float& outY) const;

    World& world_;
    BindingSet defaults_;
    BindingSet bindings_;
    std::string path_;
    bool refused_ = false;  // the path is no file of ours: nothing is saved over it
    bool controllersOpen_ = false;
    ControllerMappings mappings_;

    std::set<std::string> keysDown_;  // keyboard and mouse
    std::map<SDL_JoystickID, Pad> pads_;
    SDL_JoystickID inUse_ = -1;
    std::map<SDL_FingerID, Finger> fingers_;
    std::set<std::string> fed_;        // actions fed down
    std::set<std::string> swallowed_;  // captured inputs whose release is not the game's
    std::function<void(const std::string&)> capture_;
    bool captureClick_ = false;  // the primary button is down from a click that took the pointer

    // What the devices last fed each axis: an axis is fed only when that changes, so a value
    // another feeder set (the console, an autoplay driver) holds while the devices are idle.
    std::map<std::string, float> fedAxes_;
    float mouseX_ = 0, mouseY_ = 0;  // counts since the last frame
    float dragX_ = 0, dragY_ = 0;    // look-drag points since the last frame
    float turnX_ = 0, turnY_ = 0;    // look turned by the device since the last frame
    int windowW_ = 1280, windowH_ = 720;
    bool pointerLocked_ = false;
    bool touchShown_ = false;
    bool touchScreen_ = true;
    bool touchSeen_ = false;
    double lastTouch_ = 0;  // real time of the last touch event
};

// The bindings file of the preference file at `prefsPath`: bindings.json beside prefs.json,
// NAME.bindings.json beside any other NAME.json, so two preference files in one folder keep
// bindings of their own.
std::string bindingsPathBeside(const std::string& prefsPath);

}  // namespace wattle
