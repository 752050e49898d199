#pragma once
// The frame's view and light in one uniform buffer (the "Lighting" block of the shaders), filled
// once a frame and read by every program that lights, fogs or projects. Two copies sit in the
// buffer: the world's, and the one for the objects in hand (their own projection, no shadow, no
// fog), so switching between them is a binding, not an upload in the middle of the frame.
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace wattle {

// std140 layout of the shaders' block: each vec3 takes a 16-byte slot, sharing it with the scalar
// that follows it when there is one.
struct LightingValues {
    std::array<float, 16> viewProj{};
    std::array<float, 16> lightViewProj{};
    float eye[3] = {};
    float ambient = 0;
    float sunDir[3] = {};
    float texel = 0;  // one shadow-map texel in texture units
    float sunColor[3] = {};
    std::int32_t shadowMode = 0;  // 0 none, 1 one tap, 2 four filtered taps
    float skyTop[3] = {};
    float pad0 = 0;
    float skyHorizon[3] = {};
    float pad1 = 0;
    float ground[3] = {};
    float pad2 = 0;
    float fogColor[3] = {};
    float pad3 = 0;
    float fog[2] = {};  // start and end, units from the eye
    float pad4[2] = {};
    float pointPos[3] = {};    // the one point light (a muzzle flash, a blast)
    float pointRange = 1;      // units: no light from here on
    float pointColor[3] = {};  // colour times intensity; 0 when no point light shows
    float pad5 = 0;
};
static_assert(sizeof(LightingValues) == 288, "the shaders' std140 block is 288 bytes");

void setVec(float (&to)[3], Vec3 v);
void setVec(float (&to)[3], Color c);

class LightingBlock {
public:
    enum class Slot { World, ViewModel };

    LightingBlock() = default;
    ~LightingBlock();
    LightingBlock(const LightingBlock&) = delete;
    LightingBlock& operator=(const LightingBlock&) = delete;

    void init();
    // Binds the program's "Lighting" block (if it has one) to the block's binding point.
    void attach(GLuint program) const;
    // Uploads both copies for this frame and binds the world's.
    void upload(const LightingValues& world, const LightingValues& viewModel);
    void bind(Slot slot) const;

private:
    GLuint buffer_ = 0;
    GLsizeiptr stride_ =
        sizeof(LightingValues);  // bytes between the copies, a multiple of the offset alignment
};

}  // namespace wattle
