#pragma once
// The bot on the screens between levels: it waits out the data-pack and splash screens, presses
// Play on the title, turns the weapon carousel with its arrow buttons and takes a weapon (or
// goes on with the pistol), and presses Done on the level-complete panel. It clicks the same
// Button components a player clicks, found by the operation they are bound to.
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"

namespace wattle {

class World;
class Button;

// The shown, interactable button whose click runs `operation`; null when there is none.
Button* findButtonFor(World& world, std::string_view operation);

class MenuPilot {
public:
    explicit MenuPilot(std::uint32_t seed) : random_(seed) {}
    // One frame on whatever screen shows; `dt` is the frame's real time in seconds.
    void step(World& world, float dt);

private:
    void title(World& world);
    void weaponSelect(World& world);
    void levelComplete(World& world);

    Random random_;
    ObjectRef screen_;  // the screen object this visit is about
    float onScreen_ = 0;
    float nextClick_ = 0;
    int wantedPosition_ = -2;  // carousel position to take; -1: the pistol; -2: not chosen
    bool done_ = false;        // this visit's way on was clicked
};

}  // namespace wattle
