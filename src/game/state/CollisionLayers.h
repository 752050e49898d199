#pragma once
// The game's collision layers and which pairs ignore each other, given to a world's physics.
// Programs get them from a start hook; a test world calls this itself.
namespace wattle {

class World;

void registerGameCollisionLayers(World& world);

}  // namespace wattle
