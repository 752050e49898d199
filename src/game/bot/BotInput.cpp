/*
 * Copies one frame of the bot's decisions into the player's input handle by name.
 */
#include "game/bot/BotInput.h"

#include "engine/input/ActionInput.h"

namespace wattle {

// Writes every field, so a zero or false releases what an earlier frame held.
void BotInput::feed(ActionPlayer& player) const {
    player.setAxis("Move Horizontal", moveX);
    player.setAxis("Move Vertical", moveY);
    player.setAxis("Mouse X", lookX);
    player.setAxis("Mouse Y", lookY);
    player.setAction("Fire", fire);
    player.setAction("Fire1", fire);
    player.setAction("Reload", reload);
    player.setAction("Grenade", grenade);
    player.setAction("SwapWeapon", swap);
}

void dropBotInput(ActionPlayer& player) {
    player.dropAll();
}

}  // namespace wattle
