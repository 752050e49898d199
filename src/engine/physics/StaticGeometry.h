#pragma once

#include <vector>

namespace wattle {

class World;

// World-space triangles of the level's fixed geometry: every shown, enabled, non-trigger collider
// of `world` that has no dynamic (non-kinematic) RigidBody up its parent chain. Boxes, spheres,
// capsules and meshes are all tessellated. `xyz` receives x,y,z per vertex, `indices` three vertex
// indices per triangle (counter-clockwise seen from outside); both are cleared first. The
// navigation mesh bake reads exactly this.
void collectStaticTriangles(World& world, std::vector<float>& xyz, std::vector<int>& indices);

}  // namespace wattle
