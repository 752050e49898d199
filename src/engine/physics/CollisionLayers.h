#pragma once
// Named collision layers, one table per physics world (PhysicsWorld::layers()).
//
// Every collider sits on one layer, named by its `layer` field ("layer" in scene files; an
// unknown name there is a content error). The engine knows only "Default"; the game adds its own
// names and says which pairs ignore each other from a start hook, before its first scene loads.
//
//     CollisionLayers& layers = PhysicsWorld::of(world).layers();
//     layers.add("Enemy");
//     layers.add("Projectile");
//     layers.ignore("Projectile", "Player");            // the pair never touches
//     layers.ignoreAllBut("Detection", {"Player"});     // sees the player only
//     physics.raycast(from, dir, 50, layers.mask({"Enemy", "Default"}));
//
// Two layers that ignore each other neither collide, nor touch, nor report triggers. Queries
// (raycast, sphereCast, overlapSphere) take a mask of the layers they see, all by default; a
// character controller's sweeps see the layers of its `sweepMask` that its own layer collides
// with. A rigid body whose colliders sit on several layers meets what any of them meets.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wattle {

using LayerMask = std::uint32_t;

class CollisionLayers {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr LayerMask kAllLayers = ~LayerMask{0};
    static constexpr int kDefault = 0;  // "Default", always there
    static constexpr const char* kDefaultName = "Default";

    CollisionLayers();

    // Adds a layer that collides with every layer, or returns the index it already has. Throws
    // std::invalid_argument for an empty name or a 33rd layer.
    int add(std::string_view name);
    // The layer's index, or -1 when no layer has that name.
    int find(std::string_view name) const;
    const std::string& name(int layer) const { return names_.at(layer); }
    const std::vector<std::string>& names() const { return names_; }

    // The mask of the named layers. Throws std::invalid_argument naming an unknown layer.
    LayerMask mask(std::initializer_list<std::string_view> names) const;
    static LayerMask bit(int layer) { return LayerMask{1} << layer; }

    // Whether colliders on the two layers meet; both directions change together. The named
    // layers must exist (std::invalid_argument otherwise).
    void setCollides(std::string_view a, std::string_view b, bool collide);
    void ignore(std::string_view a, std::string_view b) { setCollides(a, b, false); }
    // `layer` ignores every layer there is now (itself too) except those in `keep`.
    void ignoreAllBut(std::string_view layer, std::initializer_list<std::string_view> keep);
    bool collides(int a, int b) const { return (rows_[a] & bit(b)) != 0; }
    // The layers `layer` collides with.
    LayerMask collidesWith(int layer) const { return rows_[layer]; }

    // Changes whenever the pair table does, so the world can re-sort its pairs.
    std::uint64_t version() const { return version_; }

private:
    int require(std::string_view name) const;

    std::vector<std::string> names_;
    std::array<LayerMask, kMaxLayers> rows_;
    std::uint64_t version_ = 0;
};

}  // namespace wattle
