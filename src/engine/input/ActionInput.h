#pragma once
// The action-input service: players by name, each with named actions (pressed, released or held
// this frame) and named axes, and the raw keys of the keyboard. Devices, the console and demos
// feed it; components read it through the player handle (GlobalVars.player).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldService.h"

namespace wattle {

class World;
class ActionInput;

// One change fed to the service, as demos record and replay it.
struct InputEvent {
    // Drop: an action (or, with no player, a raw key) let go without a release, as when the
    // device holding it is lost.
    enum class Kind { Action, Axis, Key, Controllers, Drop };
    Kind kind = Kind::Action;
    std::string player;  // actions, axes, controllers and dropped actions; empty for keys
    std::string name;    // the action, axis or key
    float value = 0;     // 1 down / 0 up, the axis value, or the controller count
    bool operator==(const InputEvent&) const = default;
};

// Named buttons fed between frames and latched once a frame: what actions and raw keys share.
class ButtonStates {
public:
    bool pressed(std::string_view name) const;
    bool released(std::string_view name) const;
    bool held(std::string_view name) const;
    // Whether the fed state would change (a repeated down or up changes nothing).
    bool changes(std::string_view name, bool down) const;
    void set(std::string_view name, bool down);
    // Lets a button go without a release: from the next frame it reads neither held nor
    // released. What was fed since the last frame is forgotten with it.
    void drop(std::string_view name);
    std::vector<std::string> down() const;  // names fed down, in name order
    void latch();

private:
    struct Button {
        bool down = false;      // fed state
        bool wentDown = false;  // fed since the last frame
        bool wentUp = false;
        bool held = false;  // latched for this frame
        bool pressed = false;
        bool released = false;
    };
    std::map<std::string, Button, std::less<>> buttons_;
};

class ActionPlayer {
public:
    explicit ActionPlayer(std::string name, ActionInput* owner = nullptr)
        : name_(std::move(name)), owner_(owner) {}
    const std::string& name() const { return name_; }

    // What components read, fixed for the whole frame.
    bool pressed(std::string_view action) const { return actions_.pressed(action); }
    bool released(std::string_view action) const { return actions_.released(action); }
    // Down this frame (the frame it went down too).
    bool held(std::string_view action) const { return actions_.held(action); }
    float axis(std::string_view name) const;
    int controllerCount() const { return controllers_; }

    // What devices, the console and demos feed. A change shows from the next frame on; a press
    // and a release between two frames give a frame that is both pressed and released.
    void setAction(std::string_view action, bool down);
    void setAxis(std::string_view name, float value);
    void setControllerCount(int n);
    // Lets every action go and every axis return to 0 (scripted reset).
    void releaseAll();
    // Lets an action go silently: no release reaches the game, so nothing that acts on a
    // release fires (a lost controller, the window losing focus).
    void dropAction(std::string_view action);
    // Drops every held action silently and returns every axis to 0.
    void dropAll();

    // Names of actions currently down, for demos and diagnostics.
    std::vector<std::string> heldActions() const { return actions_.down(); }

    // Latches what was fed since the last frame. Called by the service at the start of a frame.
    void beginFrame();

private:
    friend class ActionInput;
    void applyAxis(std::string_view name, float value);

    std::string name_;
    ActionInput* owner_;
    ButtonStates actions_;
    std::map<std::string, float, std::less<>> axesFed_;
    std::map<std::string, float, std::less<>> axes_;
    int controllers_ = 0;
};

// A handle to an action player that is safe to keep across frames: it holds the player's name and
// resolves in the current world's action-input service each time it is read, so it is null while
// no world or no such player exists, never a pointer into a world that is gone.
class ActionPlayerRef {
public:
    ActionPlayerRef() = default;
    ActionPlayerRef(const ActionPlayer* player)  // NOLINT: a player converts to its handle
        : name_(player ? player->name() : std::string()) {}

    ActionPlayer* get() const;
    ActionPlayer* operator->() const { return get(); }
    operator ActionPlayer*() const { return get(); }  // NOLINT: reads as the player it names
    const std::string& name() const { return name_; }

private:
    std::string name_;  // empty: no player
};

class ActionInput : public WorldService {
public:
    // The world's action-input service, added on first use.
    static ActionInput& of(World& world);

    // The player of that name, made on first use; the handle lives as long as the world.
    ActionPlayer& player(std::string_view name);
    ActionPlayer* findPlayer(std::string_view name) const;

    // Raw keys by name ("space", "escape", "a".."z", "0".."9", see isKeyName), latched like
    // actions.
    bool keyPressed(std::string_view key) const { return keys_.pressed(key); }
    bool keyReleased(std::string_view key) const { return keys_.released(key); }
    bool keyHeld(std::string_view key) const { return keys_.held(key); }
    void setKey(std::string_view key, bool down);
    // Lets a held key go without a release (its device is gone, the window lost focus).
    void dropKey(std::string_view key);
    void dropAllKeys();
    // Keyboard keys, mouse buttons ("mouse_left", "wheel_up") and controller buttons
    // ("pad_a", "pad_start", "pad_righttrigger"); see KeyNames.h.
    static bool isKeyName(std::string_view key);

    // The pointer captured for mouse look (hidden, relative motion) or free for menus. The
    // windowed back end applies it through onPointerLock; headless runs only keep the flag.
    void setPointerLocked(bool locked);
    bool pointerLocked() const { return pointerLocked_; }
    std::function<void(bool locked)> onPointerLock;
    // The look runs with the pointer free and a click of the primary button will capture it
    // again: the devices then keep that click (press and release) from the actions, so taking
    // the pointer back never fires. Asked for anew each frame; it lapses once a frame passes
    // without it (paused, a menu).
    void offerPointerCapture() { captureOfferedAt_ = frames_; }
    bool pointerCaptureOffered() const { return captureOfferedAt_ == frames_; }

    // Devices that feed values once a frame (mouse motion, sticks) run here at the start of
    // each frame, before it is latched, so what they feed belongs to that frame.
    void addFrameSource(std::function<void()> source) {
        frameSources_.push_back(std::move(source));
    }

    // --- Demos ---
    // Every change fed from outside, in the order it came, and the start of each frame (before
    // the changes fed so far are latched).
    std::function<void(const InputEvent&)> onFeed;
    std::function<void()> onLatch;
    // While a demo plays, what devices and the console feed is dropped; the demo feeds through
    // replay().
    void setLiveInputBlocked(bool blocked) { liveBlocked_ = blocked; }
    bool liveInputBlocked() const { return liveBlocked_; }
    void replay(const InputEvent& event);

    void beginFrame() override;

private:
    friend class ActionPlayer;
    // A live change: false when it is to be dropped; otherwise it is reported to onFeed.
    bool admit(const InputEvent& event);
    void apply(const InputEvent& event);

    std::vector<std::unique_ptr<ActionPlayer>> players_;
    ButtonStates keys_;
    std::vector<std::function<void()>> frameSources_;
    bool liveBlocked_ = false;
    bool pointerLocked_ = false;
    std::int64_t frames_ = 0;  // frames begun
    std::int64_t captureOfferedAt_ = -1;
};

}  // namespace wattle
