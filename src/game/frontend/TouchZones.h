#pragma once
// The on-screen buttons press where they are drawn: each frame the touch buttons of the input
// devices take the rectangles the interface last gave the touch controls' zones (after the
// density, the safe area and the layout had their say). A zone not drawn (the grenade button
// at 0 grenades) presses nothing, and a finger landing there moves or looks instead.
namespace wattle {

class World;

void followTouchZones(World& world);

}  // namespace wattle
