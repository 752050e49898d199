#include "engine/render/LitPrograms.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/LightingBlock.h"

namespace wattle {

Result<> LitPrograms::init(const char* vertex, const char* fragment, const LightingBlock& lighting,
                           std::string defines) {
    vertex_ = vertex;
    fragment_ = fragment;
    lighting_ = &lighting;
    defines_ = std::move(defines);
    programs_ = {};
    failed_ = {};
    // Built only to fail here with the driver's reason, then let go: a frame may never draw
    // the plain variant (the world is shadowed at every quality), and each program the driver
    // holds costs about a megabyte.
    GlProgram check;
    std::string text = defines_ + "#define MATERIAL 0\n#define SHADOW_MODE 0\n";
    return check.build(vertex_, fragment_, text);
}

bool LitPrograms::use(MaterialKind material, int shadowMode) {
    int m = clampValue(static_cast<int>(material), 0, kMaterials - 1);
    int mode = clampValue(shadowMode, 0, kShadowModes - 1);
    auto at = static_cast<std::size_t>(m * kShadowModes + mode);
    if (!programs_[at] && !failed_[at] && vertex_) {
        auto p = std::make_unique<GlProgram>();
        std::string text = defines_ + "#define MATERIAL " + std::to_string(m) +
                           "\n#define SHADOW_MODE " + std::to_string(mode) + "\n";
        if (Result<> built = p->build(vertex_, fragment_, text); !built) {
            failed_[at] = true;
            Log::warning("the renderer cannot draw material " + std::to_string(m) + ": " +
                         built.error());
        } else {
            lighting_->attach(p->id());
            programs_[at] = std::move(p);
        }
    }
    if (!programs_[at])
        return false;
    programs_[at]->use();
    return true;
}

}  // namespace wattle
