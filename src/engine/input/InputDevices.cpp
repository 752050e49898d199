#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/input/KeyNames.h"
#include "platform/files/Files.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
// A trigger counts as a button: down past half its travel, up again below 40 %, so a finger
// resting near the point does not chatter.
constexpr float kTriggerDown = 0.5f;
constexpr float kTriggerUp = 0.4f;

// Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
float axisValue(Sint16 v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

// The first call for a world creates the service; later calls find that same one.
InputDevices& InputDevices::of(World& world) {
    if (auto* d = world.service<InputDevices>())
        return *d;
    return world.addService(std::make_unique<InputDevices>(world));
}

InputDevices::InputDevices(World& world) : world_(world) {
    // Events just store stick positions and movement; this hook is where they become axis values.
    ActionInput::of(world).addFrameSource([this] { update(); });
}

InputDevices::~InputDevices() {
    // Handles are closed while the controller subsystem still runs, and the subsystem is shut down
    // only if openControllers() started it.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.handle);
    if (controllersOpen_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

ActionInput& InputDevices::input() {
    return ActionInput::of(world_);
}

// --- Devices ---

bool InputDevices::openControllers() {
    if (controllersOpen_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    controllersOpen_ = true;
    if (!path_.empty()) {
        std::string file = (fs::path(path_).parent_path() / "gamecontrollerdb.txt").string();
        if (std::string why = mappings_.load(file); !why.empty())
            Log::warning("Controller mapping file " + file + " " + why);
        else if (mappings_.size() > 0)
            Log::line("Controller mapping file " + file + ": " + std::to_string(mappings_.size()) +
                      " controllers of " + SDL_GetPlatform());
    }
    // Controllers plugged in before the start get their lines now; later ones as they come.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (applyMapping(index))
            addController(index);
    return true;
}

bool InputDevices::applyMapping(int deviceIndex) {
    if (!controllersOpen_ || mappings_.size() == 0)
        return false;
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    const std::string* line = mappings_.find(guid);
    if (!line)
        return false;
    bool wasController = SDL_IsGameController(deviceIndex);
    if (SDL_GameControllerAddMapping(line->c_str()) < 0) {
        Log::warning("Controller mapping for " + std::string(guid) +
                     " cannot be used: " + SDL_GetError());
        return false;
    }
    // SDL announced a controller it knew as it was plugged in; one it learns of here is opened
    // by us.
    return !wasController && SDL_IsGameController(deviceIndex);
}

void InputDevices::setWindowSize(int width, int height) {
    // An empty size is ignored and the last good one kept, because update() divides by a radius
    // computed from the height.
    if (width > 0 && height > 0) {
        windowW_ = width;
        windowH_ = height;
    }
}

void InputDevices::setTouchControlsShown(bool shown) {
    if (shown == touchShown_)
        return;
    touchShown_ = shown;
    // Once hidden, touch() ignores finger events, lifts included, so fingers still resting must be
    // forgotten now and their actions dropped.
    if (!shown) {
        clearFingers();
        refreshActions(true);
    }
}

// Gives where the stick finger landed and where it is now, both in normalised coordinates. With no
// such finger the outputs are left unwritten.
bool InputDevices::touchStickActive(float& cx, float& cy, float& fx, float& fy) const {
    for (auto& [id, f] : fingers_)
        if (f.role == Finger::Role::Stick) {
            cx = f.startX;
            cy = f.startY;
            fx = f.x;
            fy = f.y;
            return true;
        }
    return false;
}

// There is one slot: a second request replaces the first, whose callback is then not called.
void InputDevices::captureNextInput(std::function<void(const std::string&)> done) {
    capture_ = std::move(done);
}

// A name counts as down while any device holds it, so two controllers pressing the same button act
// as one input.
bool InputDevices::inputDown(const std::string& name) const {
    if (keysDown_.count(name))
        return true;
    for (auto& [id, pad] : pads_)
        if (pad.down.count(name))
            return true;
    return false;
}

bool InputDevices::touchHeld(const std::string& action) const {
    for (auto& [id, f] : fingers_)
        if (f.role == Finger::Role::Button && f.action == action)
            return true;
    return false;
}

bool InputDevices::actionDown(const std::string& action) const {
    // A mirror takes the state of its source and its own bindings are not looked at. The source
    // may itself be a mirror, so the pairs must not form a circle.
    for (auto& [mirror, source] : bindings_.mirrors)
        if (mirror == action)
            return actionDown(source);
    for (const Binding& b : bindings_.bindings)
        if (b.direction == 0 && b.name == action)
            for (const std::string& i : b.inputs)
                if (inputDown(i))
                    return true;
    for (auto& [id, f] : fingers_)
        if (f.role == Finger::Role::Button && f.action == action)
            return true;
    return false;
}

// Sends the player the difference between what the inputs say now and what fed_ says was last
// sent. With silently set, an action that ended is dropped instead of released, for cases where
// the player did not let go.
void InputDevices::refreshActions(bool silently) {
    if (bindings_.player.empty())
        return;
    ActionPlayer& player = input().player(bindings_.player);
    std::set<std::string> actions;
    for (const Binding& b : bindings_.bindings)
        if (b.direction == 0)
            actions.insert(b.name);
    for (auto& [mirror, source] : bindings_.mirrors) actions.insert(mirror);
    for (const std::string& a : fed_) actions.insert(a);  // bound before a rebinding
    for (const std::string& a : actions) {
        bool down = actionDown(a);
        // An action with two inputs held stays down when one is let go: actionDown() is still true
        // and matches fed_, so nothing is sent.
        if (down == (fed_.count(a) > 0))
            continue;
        if (down) {
            player.setAction(a, true);
            fed_.insert(a);
        } else {
            if (silently)
                player.dropAction(a);
            else
                player.setAction(a, false);
            // Safe while looping, as the loop runs over actions, a separate set, and not over
            // fed_.
            fed_.erase(a);
        }
    }
}

static bool capturedBy(std::function<void(const std::string&)>& capture,
                       std::set<std::string>& swallowed, const std::string& name, bool down) {
    // The release of a captured press is swallowed too, so the game does not see a key go up that
    // it never saw go down.
    if (!down)
        return swallowed.erase(name) > 0;
    if (!capture)
        return false;
    // The slot is emptied before the callback runs, so a callback that asks for another capture
    // does not have it wiped afterwards.
    auto done = std::move(capture);
    capture = nullptr;
    swallowed.insert(name);
    // Escape reaches the callback as an empty name, its sign for cancelled, so it cannot be chosen
    // as a binding this way.
    done(name == "escape" ? std::string() : name);
    return true;
}

void InputDevices::keyInput(const std::string& name, bool down) {
    if (name.empty() || capturedBy(capture_, swallowed_, name, down))
        return;
    if (down)
        keysDown_.insert(name);
    else
        keysDown_.erase(name);
    // Passes the combined state, not down itself: the name may still be held on another device.
    // The sets above must be updated first.
    input().setKey(name, inputDown(name));
    refreshActions(false);
}

void InputDevices::padInput(SDL_JoystickID id, const std::string& name, bool down) {
    auto it = pads_.find(id);
    if (it == pads_.end() || name.empty())
        return;
    // Set ahead of the capture check, so a press that answers a rebinding also marks this
    // controller as the one in use.
    if (down)
        inUse_ = id;
    if (capturedBy(capture_, swallowed_, name, down))
        return;
    if (down)
        it->second.down.insert(name);
    else
        it->second.down.erase(name);
    input().setKey(name, inputDown(name));
    refreshActions(false);
}

void InputDevices::addController(int deviceIndex) {
    if (!controllersOpen_)
        return;
    // SDL's added event carries a device index, which shifts as devices come and go. The instance
    // id stays with the device and is what its later events use, so pads_ is keyed by it.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || pads_.count(id))
        return;  // gone again, or the device events of one already opened
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warning("Controller " + std::to_string(deviceIndex) +
                     " cannot be opened: " + SDL_GetError());
        return;
    }
    pads_[id].handle = gc;
    // SDL may have no name for a controller and return null, which must not reach std::string.
    const char* name = SDL_GameControllerName(gc);
    Log::line(std::string("Controller connected: ") + (name ? name : "unnamed"));
    if (!bindings_.player.empty())
        input().player(bindings_.player).setControllerCount(controllerCount());
}

void InputDevices::removeController(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end())
        return;
    // The held names are taken out before the pad is erased, so inputDown() below answers for the
    // devices that remain. A name another controller still holds is not dropped.
    std::set<std::string> held = std::move(it->second.down);
    SDL_GameControllerClose(it->second.handle);
    pads_.erase(it);
    for (const std::string& name : held) {
        swallowed_.erase(name);
        if (!inputDown(name))
            input().dropKey(name);
    }
    refreshActions(true);
    if (!bindings_.player.empty())
        input().player(bindings_.player).setControllerCount(controllerCount());
    Log::line("Controller disconnected");
    // Losing an idle controller raises no callback. inUse_ is reset before the call, so the
    // callback already sees the controller as gone.
    if (id == inUse_) {
        inUse_ = -1;
        if (onControllerLost)
            onControllerLost();
    }
}

void InputDevices::padAxis(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 raw) {
    auto it = pads_.find(id);
    if (it == pads_.end())
        return;
    Pad& pad = it->second;
    float v = axisValue(raw);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad.leftX = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            pad.leftY = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pad.rightX = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pad.rightY = v;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            std::string name =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "pad_lefttrigger" : "pad_righttrigger";
            // Between the two thresholds the trigger keeps its state: at 0.45 on the way down it
            // is not yet pressed, at 0.45 on the way back it is still held.
            bool down = pad.down.count(name) > 0;
            if (!down && v >= kTriggerDown)
                padInput(id, name, true);
            else if (down && v < kTriggerUp)
                padInput(id, name, false);
            return;
        }
        default:
            return;
    }
    float x, y;
    // SDL numbers the left stick's axes first, so anything up to LEFTY is the left stick; the
    // triggers have already returned.
    deadZoned(axis <= SDL_CONTROLLER_AXIS_LEFTY ? pad.leftX : pad.rightX,
              axis <= SDL_CONTROLLER_AXIS_LEFTY ? pad.leftY : pad.rightY, x, y);
    // Movement inside the dead zone does not count as use, so a drifting stick on an idle
    // controller does not claim inUse_.
    if (x != 0 || y != 0)
        inUse_ = id;
}

// Works on the stick's distance from the centre, not on each axis, so the direction is kept. With
// a dead zone of 0.2, (0.6, 0) becomes (0.6 - 0.2) / 0.8 = 0.5, and a corner reading of (1, 1) is
// cut to about (0.71, 0.71).
void InputDevices::deadZoned(float x, float y, float& outX, float& outY) const {
    float length = std::sqrt(x * x + y * y);
    float dz = bindings_.deadZone;
    // The second test matters with a dead zone of 0, where a centred stick would otherwise be
    // divided by its zero length.
    if (length <= dz || length <= 0) {
        outX = outY = 0;
        return;
    }
    float scaled = std::min((length - dz) / (1 - dz), 1.0f);
    outX = x / length * scaled;
    outY = y / length * scaled;
}

void InputDevices::clearFingers() {
    fingers_.clear();
    dragX_ = dragY_ = 0;
}

void InputDevices::touch(const SDL_TouchFingerEvent& e, bool down, bool up) {
    if (!touchShown_)
        return;
    if (down) {
        Finger f;
        f.x = f.startX = e.x;
        f.y = f.startY = e.y;
        bool taken = false;
        for (const TouchButton& b : bindings_.touchButtons)
            if (b.rect.contains(e.x, e.y)) {
                f.role = Finger::Role::Button;
                f.action = b.action;
                f.looks = b.alsoLooks;
                taken = true;
                break;
            }
        bool stickTaken = std::any_of(fingers_.begin(), fingers_.end(),
                                      [](auto& p) { return p.second.role == Finger::Role::Stick; });
        if (!taken && bindings_.stickArea.contains(e.x, e.y) && !stickTaken) {
            f.role = Finger::Role::Stick;
            taken = true;
        }
        if (!taken && bindings_.lookArea.contains(e.x, e.y)) {
            f.role = Finger::Role::Look;
            taken = true;
        }
        if (taken) {
            fingers_[e.fingerId] = f;
            if (f.role == Finger::Role::Button)
                refreshActions(false);
        }
        return;
    }
    auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end())
        return;
    Finger& f = it->second;
    if (f.role == Finger::Role::Look || f.looks) {
        // Through the window's size in points, not the drawable's pixels, so a high-density
        // screen turns the same for the same finger movement.
        dragX_ += (e.x - f.x) * static_cast<float>(windowW_);
        dragY_ += (e.y - f.y) * static_cast<float>(windowH_);
    }
    f.x = e.x;
    f.y = e.y;
    if (up) {
        bool button = f.role == Finger::Role::Button;
        fingers_.erase(it);
        if (button)
            refreshActions(false);
    }
}

// Forgets all that is held, because releases made while another window has the focus may not
// arrive and keys would stay stuck. Sticks are zeroed as well, so the next update() brings their
// axes back to rest.
void InputDevices::loseFocus() {
    keysDown_.clear();
    for (auto& [id, pad] : pads_) {
        pad.down.clear();
        pad.leftX = pad.leftY = pad.rightX = pad.rightY = 0;
    }
    clearFingers();
    swallowed_.clear();
    captureClick_ = false;
    mouseX_ = mouseY_ = 0;
    if (!bindings_.player.empty()) {
        input().player(bindings_.player).dropAll();
        // Cleared together with dropAll(): an action left in fed_ would look already sent, and its
        // next press would be skipped.
        fed_.clear();
    }
    input().dropAllKeys();
    if (onFocusLost)
        onFocusLost();
}

void InputDevices::handle(const SDL_Event& e) {
    noteDevice(e);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat)
                keyInput(keyInputName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the touch controls have them already.
            if (e.button.which != SDL_TOUCH_MOUSEID)
                mouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && pointerLocked_) {
                mouseX_ += static_cast<float>(e.motion.xrel);
                mouseY_ += static_cast<float>(e.motion.yrel);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0)
                break;
            int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // A wheel notch is a tap: pressed and released in the same frame.
            std::string name = y > 0 ? "wheel_up" : "wheel_down";
            keyInput(name, true);
            keyInput(name, false);
            break;
        }
        case SDL_JOYDEVICEADDED:
            if (applyMapping(e.jdevice.which))
                addController(e.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            addController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padInput(e.cbutton.which,
                     padInputName(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                     e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis),
                    e.caxis.value);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            touch(e.tfinger, e.type == SDL_FINGERDOWN, e.type == SDL_FINGERUP);
            break;
        case SDL_WINDOWEVENT:
            // A hidden window (a page whose tab or app went to the background, a minimised
            // window) is lost from view even where the focus did not move.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                loseFocus();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && pointerLocked_)
                applyPointerLock();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setWindowSize(e.window.data1, e.window.data2);
            break;
        default:
            break;
    }
}

void InputDevices::update() {
    std::map<std::string, float> axes;
    const BindingSet& b = bindings_;
    for (const std::string* name : {&b.moveX, &b.moveY, &b.lookX, &b.lookY})
        if (!name->empty())
            axes[*name] = 0;
    // Keys on an axis: full travel either way.
    for (const Binding& k : b.bindings)
        if (k.direction != 0)
            for (const std::string& i : k.inputs)
                if (inputDown(i)) {
                    axes[k.name] += static_cast<float>(k.direction);
                    break;
                }
    float dt = world_.clock().unscaledDelta();
    for (auto& [id, pad] : pads_) {
        float x, y;
        deadZoned(pad.leftX, pad.leftY, x, y);
        axes[b.moveX] += x;
        axes[b.moveY] -= y;
        deadZoned(pad.rightX, pad.rightY, x, y);
        axes[b.lookX] += x * b.stickSensitivity * dt;
        axes[b.lookY] -= y * b.stickSensitivity * dt;
    }
    for (auto& [id, f] : fingers_)
        if (f.role == Finger::Role::Stick) {
            float radius = b.stickRadius * static_cast<float>(windowH_);
            float x = (f.x - f.startX) * static_cast<float>(windowW_) / radius;
            float y = (f.y - f.startY) * static_cast<float>(windowH_) / radius;
            float length = std::sqrt(x * x + y * y);
            if (length > 1) {
                x /= length;
                y /= length;
            }
            axes[b.moveX] += x;
            axes[b.moveY] -= y;
        }
    for (const std::string* name : {&b.moveX, &b.moveY})
        if (!name->empty())
            axes[*name] = std::clamp(axes[*name], -1.0f, 1.0f);
    // Mouse and drags: this frame's movement, not a rate (see BindingSet).
    axes[b.lookX] += mouseX_ * b.mouseSensitivity + dragX_ * b.touchSensitivity + turnX_;
    axes[b.lookY] -= mouseY_ * b.mouseSensitivity + dragY_ * b.touchSensitivity - turnY_;
    mouseX_ = mouseY_ = dragX_ = dragY_ = turnX_ = turnY_ = 0;
    if (b.player.empty())
        return;
    ActionPlayer& player = input().player(b.player);
    for (auto& [name, value] : axes) {
        if (name.empty())
            continue;
        auto fed = fedAxes_.find(name);
        if (fed != fedAxes_.end() && fed->second == value)
            continue;
        fedAxes_[name] = value;
        player.setAxis(name, value);
    }
}

namespace {
// Every program's devices read the player's bindings beside its preferences.
const bool installed =
    registerServiceInstaller(11, "input devices", [](World& w, const ServiceContext&) {
        const std::string& prefs = PrefStore::instance().path();
        InputDevices& devices = InputDevices::of(w);
        if (!prefs.empty())
            devices.setBindingsPath(bindingsPathBeside(prefs));
    });
}  // namespace

}  // namespace wattle
