#pragma once
// What one scene or template file may ask for, so no content can exhaust memory. Each is well
// above what the game's own levels use (in brackets); a file past one is refused as a content
// error naming the file, the object and the field. The README lists them.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace wattle {

// Objects one file builds, template copies counted whole (a level: under 1,000).
constexpr std::size_t kMaxObjectsPerFile = 100000;
// Components one file builds, copies counted whole; each collider is one physics body (a
// level: a few thousand).
constexpr std::size_t kMaxComponentsPerFile = 200000;
// Elements of any one array field (a mesh: about 150).
constexpr std::size_t kMaxArrayElements = 1000000;
// A mesh's vertices and triangle corners, drawn or colliding (a level: 50 and 144).
constexpr std::size_t kMaxMeshVertices = 200000;
constexpr std::size_t kMaxMeshTriangleCorners = 600000;
// Particles an emitter holds, and throws at once (a level: 80 and 40).
constexpr int kMaxParticles = 10000;
// A terrain's width and depth in units (a level: 160), and its grass clumps: width times depth
// times density (a level: about 31,000).
constexpr float kMaxTerrainSide = 10000.0f;
constexpr double kMaxGrassClumps = 500000.0;
// What all the terrains of one scene file may ask for together, their copies included: height
// samples (resolution squared, each two triangles drawn, colliding and baked; a level: 2,401)
// and grass clumps (a level: about 31,000). Forty terrains each under the caps above would
// otherwise take gigabytes.
constexpr double kMaxTerrainCellsPerScene = 1000000.0;
constexpr double kMaxGrassClumpsPerScene = 1000000.0;

class Component;

// A field check (TypeBuilder::check) that an array field holds at most `most` values.
template <class T, class V>
std::function<std::string(Component&)> meshCount(std::vector<V> T::*field, std::size_t most) {
    return [field, most](Component& c) -> std::string {
        std::size_t n = (static_cast<T&>(c).*field).size();
        if (n <= most)
            return {};
        return "holds " + std::to_string(n) + " values; at most " + std::to_string(most);
    };
}

}  // namespace wattle
