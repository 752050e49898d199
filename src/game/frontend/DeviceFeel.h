#pragma once
// The device in the player's hands, each frame of a level: with "Aim by tilting the phone" on,
// its gyroscope's turn goes into the look axes ("Mouse X", "Mouse Y"), so the look's own rules
// hold (the invert setting, the aim assist, a view frozen while nothing may move), and it rests
// while the phone lies flat or barely moves; with vibration on, a short buzz when the player is
// hurt, on a kill, and on a grenade's blast nearby.
#include <functional>

#include "platform/Motion.h"

namespace wattle {

class World;

void followDeviceFeel(World& world);

// Where the turn is read and the buzz goes: the platform's, unless a test stands in.
std::function<bool(DeviceTurn&)>& deviceTurnSource();
std::function<void(int milliseconds)>& buzzSink();

}  // namespace wattle
