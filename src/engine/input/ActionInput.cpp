#include "engine/input/ActionInput.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace wattle {

bool ActionPlayer::pressed(std::string_view action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.pressed;
}

bool ActionPlayer::released(std::string_view action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.released;
}

bool ActionPlayer::held(std::string_view action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.held;
}

float ActionPlayer::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void ActionPlayer::setAction(std::string_view action, bool down) {
    auto it = actions_.find(action);
    if (it == actions_.end())
        it = actions_.emplace(std::string(action), Action{}).first;
    Action& a = it->second;
    if (down == a.down)
        return;
    a.down = down;
    if (down)
        a.wentDown = true;
    else
        a.wentUp = true;
}

void ActionPlayer::setAxis(std::string_view name, float value) {
    auto it = axesFed_.find(name);
    if (it == axesFed_.end())
        axesFed_.emplace(std::string(name), value);
    else
        it->second = value;
}

void ActionPlayer::releaseAll() {
    for (auto& [name, a] : actions_) setAction(name, false);
    for (auto& [name, v] : axesFed_) v = 0;
}

std::vector<std::string> ActionPlayer::heldActions() const {
    std::vector<std::string> out;
    for (auto& [name, a] : actions_)
        if (a.down)
            out.push_back(name);
    return out;
}

void ActionPlayer::beginFrame() {
    for (auto& [name, a] : actions_) {
        a.pressed = a.wentDown && !a.held;
        a.released = a.wentUp && (a.held || a.pressed);
        a.held = a.down;
        a.wentDown = a.wentUp = false;
    }
    axes_ = axesFed_;
}

ActionInput& ActionInput::of(World& world) {
    if (auto* s = world.service<ActionInput>())
        return *s;
    return world.addService(std::make_unique<ActionInput>());
}

ActionPlayer& ActionInput::player(std::string_view name) {
    if (ActionPlayer* p = findPlayer(name))
        return *p;
    players_.push_back(std::make_unique<ActionPlayer>(std::string(name)));
    return *players_.back();
}

ActionPlayer* ActionInput::findPlayer(std::string_view name) const {
    for (auto& p : players_)
        if (p->name() == name)
            return p.get();
    return nullptr;
}

void ActionInput::beginFrame() {
    for (auto& p : players_) p->beginFrame();
}

namespace {
const bool installed = registerServiceInstaller(
    10, "input", [](World& w, const ServiceContext&) { ActionInput::of(w); });
}

}  // namespace wattle
