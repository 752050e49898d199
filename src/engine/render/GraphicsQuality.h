#pragma once
// The graphics-quality levels the renderer reads: an ordered list of named levels from cheapest
// to finest, the current one, and which level's expensive settings are in effect.
#include <string>
#include <vector>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class GraphicsQuality : public WorldService {
public:
    // The world's graphics quality, added on first use.
    static GraphicsQuality& of(World& world);

    GraphicsQuality();

    const std::vector<std::string>& levelNames() const { return names_; }
    int levelCount() const { return static_cast<int>(names_.size()); }
    int currentLevel() const { return current_; }
    const std::string& currentName() const { return names_[static_cast<std::size_t>(current_)]; }
    // The level whose expensive settings (anti-aliasing, shadow-map size) are in effect. They
    // follow the current level at once when asked to, otherwise at the next scene load.
    int expensiveLevel() const { return expensive_; }

    // Sets the current level, clamped to the list; while a level is held, nothing changes. The
    // one way a level reaches the picture, whoever asks: a level start, a menu, a demo's
    // settings (the command line holds one through it).
    void setQualityLevel(int index, bool applyExpensiveChanges);
    // The level last asked for through setQualityLevel, held or not: the player's choice, which
    // a level held from the command line never replaces.
    int requestedLevel() const { return requested_; }
    // Sets the level, expensive settings too, and holds it for the rest of the run: a level
    // chosen on the command line stands against the saved setting the menus and levels apply.
    void holdLevel(int index);
    bool held() const { return held_; }

    void sceneUnloaded() override { expensive_ = current_; }

private:
    std::vector<std::string> names_;
    int current_ = 2;
    int expensive_ = 2;
    int requested_ = 2;
    bool held_ = false;
};

}  // namespace wattle
