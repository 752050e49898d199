#pragma once
// What the bot's hands do in one frame, fed to the player's input handle as the devices would
// feed it: the four axes and the held actions ("Fire" with its mirror "Fire1", as the bound
// trigger gives both).
#include <string_view>

namespace wattle {

class ActionPlayer;

struct BotInput {
    float moveX = 0;  // "Move Horizontal", -1..1, right positive
    float moveY = 0;  // "Move Vertical", -1..1, forward positive
    float lookX = 0;  // "Mouse X": 2 degrees of turn per unit
    float lookY = 0;  // "Mouse Y": 2 degrees of tilt per unit, up positive
    bool fire = false;
    bool reload = false;
    bool grenade = false;
    bool swap = false;

    void feed(ActionPlayer& player) const;
};

// Lets go of everything without a release reaching the game.
void dropBotInput(ActionPlayer& player);

}  // namespace wattle
