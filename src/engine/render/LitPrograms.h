#pragma once
// One lit program per material and shadow mode, each built the first time a frame asks for it.
// A software rasteriser runs every branch of a shader for every pixel (the untaken ones masked
// off), so a single program that picks its material and shadow taps from uniforms pays for all
// of them; one whose material and mode are fixed when it is compiled pays only for its own.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"

namespace wattle {

class LightingBlock;

class LitPrograms {
public:
    // The stages' sources (they read MATERIAL and SHADOW_MODE), an optional define for every
    // variant, and the lighting block each program reads. Builds the plain, unshadowed variant
    // now, so a program the driver cannot build fails here with its reason, and drops it.
    Result<> init(const char* vertex, const char* fragment, const LightingBlock& lighting,
                  std::string defines = {});
    // Binds the program for `material` at `shadowMode` (0 none, 1 hard, 2 soft), building it
    // first when needed; false when it cannot be built (logged once).
    bool use(MaterialKind material, int shadowMode);

private:
    static constexpr int kMaterials = 8;
    static constexpr int kShadowModes = 3;
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    const LightingBlock* lighting_ = nullptr;
    std::string defines_;
    std::array<std::unique_ptr<GlProgram>, kMaterials * kShadowModes> programs_;
    std::array<bool, kMaterials * kShadowModes> failed_{};
};

}  // namespace wattle
