/*
 * Collects changes to actions, axes and raw keys as they are fed and turns them into readings that
 * stay fixed for a frame. A live change is first compared with the fed state, then passes admit(),
 * which drops it or reports it to onFeed, and only then is stored. A replayed change goes straight
 * to apply(), so it is neither blocked nor reported. beginFrame() moves the fed state of buttons
 * and axes into the readings, and must run once per frame or presses and releases stay unseen.
 */
#include "engine/input/ActionInput.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/input/KeyNames.h"

namespace wattle {

// --- ButtonStates ---

bool ButtonStates::pressed(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.pressed;
}

bool ButtonStates::released(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.released;
}

bool ButtonStates::held(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool ButtonStates::changes(std::string_view name, bool down) const {
    auto it = buttons_.find(name);
    // A name not seen before counts as up, so only a press changes it.
    return it == buttons_.end() ? down : it->second.down != down;
}

void ButtonStates::set(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    if (it == buttons_.end())
        it = buttons_.emplace(std::string(name), Button{}).first;
    Button& b = it->second;
    if (down == b.down)
        return;
    // Only the fed side is written here; held, pressed and released keep their values until
    // latch().
    b.down = down;
    if (down)
        b.wentDown = true;
    else
        b.wentUp = true;
}

void ButtonStates::drop(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end())
        return;
    Button& b = it->second;
    // held is left alone, so this frame's reading stands. The next latch() finds down and wentUp
    // both false and gives neither held nor released.
    b.down = b.wentDown = b.wentUp = false;
}

std::vector<std::string> ButtonStates::down() const {
    std::vector<std::string> out;
    for (auto& [name, b] : buttons_)
        if (b.down)
            out.push_back(name);
    return out;
}

void ButtonStates::latch() {
    for (auto& [name, b] : buttons_) {
        // Up and down again between two frames is a release and a fresh press, so a quick
        // second tap is never lost.
        b.pressed = b.wentDown && (!b.held || b.wentUp);
        b.released = b.wentUp && (b.held || b.wentDown);
        b.held = b.down;
        b.wentDown = b.wentUp = false;
    }
}

// --- ActionPlayer ---

float ActionPlayer::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void ActionPlayer::setAction(std::string_view action, bool down) {
    // Repeats stop here, before admit(), so a device that feeds the same state again adds nothing
    // to a recording.
    if (!actions_.changes(action, down))
        return;
    // A player without an owner takes each change directly, with nothing to block or report it.
    if (owner_ &&
        !owner_->admit({InputEvent::Kind::Action, name_, std::string(action), down ? 1.0f : 0.0f}))
        return;
    actions_.set(action, down);
}

void ActionPlayer::setAxis(std::string_view name, float value) {
    auto it = axesFed_.find(name);
    float current = it == axesFed_.end() ? 0.0f : it->second;
    // The first value for an axis goes through even when it is 0, because the axis has no entry
    // yet; a second 0 is a repeat and stops here.
    if (it != axesFed_.end() && current == value)
        return;
    if (owner_ && !owner_->admit({InputEvent::Kind::Axis, name_, std::string(name), value}))
        return;
    applyAxis(name, value);
}

void ActionPlayer::applyAxis(std::string_view name, float value) {
    auto it = axesFed_.find(name);
    if (it == axesFed_.end())
        axesFed_.emplace(std::string(name), value);
    else
        it->second = value;
}

void ActionPlayer::setControllerCount(int n) {
    if (n == controllers_)
        return;
    if (owner_ && !owner_->admit({InputEvent::Kind::Controllers, name_, "", static_cast<float>(n)}))
        return;
    controllers_ = n;
}

void ActionPlayer::releaseAll() {
    // down() returns a copy of the names, so the loop does not depend on the map that setAction()
    // changes. Each release is an ordinary live change: it is reported, and it is refused while
    // live input is blocked.
    for (const std::string& name : actions_.down()) setAction(name, false);
    std::vector<std::string> axes;
    for (auto& [name, v] : axesFed_)
        if (v != 0)
            axes.push_back(name);
    for (const std::string& name : axes) setAxis(name, 0);
}

void ActionPlayer::dropAction(std::string_view action) {
    // Only an action whose fed state is down can be dropped; one already up, or unknown, returns
    // without an event.
    if (!actions_.changes(action, false))
        return;
    if (owner_ && !owner_->admit({InputEvent::Kind::Drop, name_, std::string(action), 0}))
        return;
    actions_.drop(action);
}

void ActionPlayer::dropAll() {
    for (const std::string& name : actions_.down()) dropAction(name);
    std::vector<std::string> axes;
    for (auto& [name, v] : axesFed_)
        if (v != 0)
            axes.push_back(name);
    // An axis has no release to hide, so returning it to 0 needs no Drop event.
    for (const std::string& name : axes) setAxis(name, 0);
}

void ActionPlayer::beginFrame() {
    actions_.latch();
    // The fed values are copied, not cleared: an axis keeps its last value in later frames until
    // another is fed.
    axes_ = axesFed_;
}

// --- ActionInput ---

ActionInput& ActionInput::of(World& world) {
    // addService() appends without looking for an existing entry, so this lookup is what keeps a
    // second call from adding another service.
    if (auto* s = world.service<ActionInput>())
        return *s;
    return world.addService(std::make_unique<ActionInput>());
}

ActionPlayer* ActionPlayerRef::get() const {
    if (name_.empty())
        return nullptr;
    World* world = World::currentOrNull();
    ActionInput* input = world ? world->service<ActionInput>() : nullptr;
    return input ? input->findPlayer(name_) : nullptr;
}

ActionPlayer& ActionInput::player(std::string_view name) {
    if (ActionPlayer* p = findPlayer(name))
        return *p;
    // Players are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    players_.push_back(std::make_unique<ActionPlayer>(std::string(name), this));
    return *players_.back();
}

ActionPlayer* ActionInput::findPlayer(std::string_view name) const {
    for (auto& p : players_)
        if (p->name() == name)
            return p.get();
    return nullptr;
}

void ActionInput::setKey(std::string_view key, bool down) {
    if (!keys_.changes(key, down))
        return;
    // The empty player name marks a raw key; apply() relies on it to tell a dropped key from a
    // dropped action.
    if (!admit({InputEvent::Kind::Key, "", std::string(key), down ? 1.0f : 0.0f}))
        return;
    keys_.set(key, down);
}

void ActionInput::dropKey(std::string_view key) {
    if (!keys_.changes(key, false))
        return;
    if (admit({InputEvent::Kind::Drop, "", std::string(key), 0}))
        keys_.drop(key);
}

void ActionInput::dropAllKeys() {
    for (const std::string& key : keys_.down()) dropKey(key);
}

bool ActionInput::isKeyName(std::string_view key) {
    return isInputName(key);
}

void ActionInput::setPointerLocked(bool locked) {
    if (locked == pointerLocked_)
        return;
    // Set before the callback runs, so a callback that reads pointerLocked() sees the new state.
    pointerLocked_ = locked;
    if (onPointerLock)
        onPointerLock(locked);
}

bool ActionInput::admit(const InputEvent& event) {
    // Tested before onFeed, so a refused change is not recorded either.
    if (liveBlocked_)
        return false;
    if (onFeed)
        onFeed(event);
    return true;
}

void ActionInput::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Action:
            // Writes to the stored state directly: setAction() would go through admit() and be
            // refused while a demo blocks live input. player() makes the player if the event names
            // a new one.
            player(e.player).actions_.set(e.name, e.value != 0);
            break;
        case InputEvent::Kind::Axis:
            player(e.player).applyAxis(e.name, e.value);
            break;
        case InputEvent::Kind::Key:
            keys_.set(e.name, e.value != 0);
            break;
        case InputEvent::Kind::Controllers:
            player(e.player).controllers_ = static_cast<int>(e.value);
            break;
        case InputEvent::Kind::Drop:
            if (e.player.empty())
                keys_.drop(e.name);
            else
                player(e.player).actions_.drop(e.name);
            break;
    }
}

void ActionInput::replay(const InputEvent& event) {
    apply(event);
}

void ActionInput::beginFrame() {
    // Counting first ends the last frame's pointer capture offer: one made at count 5 no longer
    // matches once this is 6.
    ++frames_;
    for (auto& source : frameSources_) source();
    // Runs after the sources, so their changes reach onFeed before the frame mark, and before the
    // latch, so what a callback replays here belongs to this frame.
    if (onLatch)
        onLatch();
    for (auto& p : players_) p->beginFrame();
    keys_.latch();
}

namespace {
// The constant exists for the call that initialises it, which registers the installer during
// static initialisation. The installer goes through of(), so a world that already has the service
// keeps it.
const bool installed = registerServiceInstaller(
    10, "input", [](World& w, const ServiceContext&) { ActionInput::of(w); });
}

}  // namespace wattle
