#pragma once
// What each graphics-quality level costs: the renderer reads the row of the current level (and
// of the level whose expensive settings are in effect, for the shadow map and anti-aliasing).
namespace wattle {

struct QualitySettings {
    int shadowMapSize = 0;       // texels a side; 0: no shadows
    bool softShadows = false;    // filtered (PCF) edges
    int msaaSamples = 0;         // 0: no anti-aliasing
    float renderScale = 1;       // the 3D picture's size against the window's
    float drawDistance = 100;    // world units; farther objects are not drawn
    bool groundPixelLit = true;  // false: the terrain lit a vertex, without its fine grain
};

// Levels 0 (Lowest) to 5 (Highest); a level outside is clamped.
QualitySettings qualitySettings(int level);

}  // namespace wattle
