#pragma once
// Triangle meshes of the primitive shapes, built on the CPU: static mesh colliders and the
// navigation bake read them, the renderer draws them. Every mesh is centred on the origin with y
// up, its triangles wound counter-clockwise seen from outside, and carries one normal per vertex
// (flat faces get vertices of their own, so their edges stay sharp).
//
// Sizes, before any scale: box, sphere, cylinder, cone and wedge fit the unit cube (-0.5..0.5 on
// every axis); the capsule is 1 wide and 2 tall (caps included), the capsule collider's default;
// the plane is 1 x 1 in the xz plane, facing up.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace wattle {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           // one per position
    std::vector<std::uint32_t> indices;  // three per triangle
    std::size_t triangleCount() const { return indices.size() / 3; }
};

namespace primitives {

Mesh box();
Mesh sphere(int segments = 24, int rings = 16);
// Along y; `height` includes both caps and is never less than the diameter.
Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
Mesh cylinder(int segments = 24);
// Base (diameter 1) at y = -0.5, apex at y = +0.5.
Mesh cone(int segments = 24);
// A ramp: the unit box cut diagonally. Full-height back face at z = +0.5, the slope falling to
// the bottom edge at z = -0.5.
Mesh wedge();
Mesh plane();

// "box", "sphere", "capsule", "cylinder", "cone", "wedge" or "plane", any letter case; nothing
// for another name.
std::optional<Mesh> byName(std::string_view name);
const std::vector<std::string_view>& names();

}  // namespace primitives
}  // namespace wattle
