#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
#include <string>
#include <utility>

namespace wattle::shaders {

// Pieces several programs share: a line "//@grade", "//@noise", "//@instance", "//@lighting",
// "//@fog" or "//@surface" in a source stands for them (see spliceShared).
inline const char* kGrade = R"(vec3 grade(vec3 c) {
    // A soft shoulder above 0.8 keeps sunlit colours from clipping (worked out only where a
    // channel is above it); a touch more saturation. A program whose colours stay below it
    // leaves the shoulder out (GRADE_NO_SHOULDER): a software rasteriser runs an untaken branch.
#ifndef GRADE_NO_SHOULDER
    if (any(greaterThan(c, vec3(0.8)))) {
        vec3 over = max(c - 0.8, 0.0);
        c = min(c, 0.8) + (1.0 - exp(-over * 5.0)) * 0.2;
    }
#endif
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    return clamp(mix(vec3(l), c, 1.1), 0.0, 1.0);
}
)";
// How much of the fog's colour a point `d` from the eye takes (it thickens quickly at first), and
// a colour with that much of it. After the lighting block, which holds the fog's uniforms.
inline const char* kFog = R"(float fogAmount(float d) {
    float fog = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 1.0), 0.0, 1.0);
    return fog * (2.0 - fog);
}
vec3 addFog(vec3 c, float amount) {
    return mix(c, u_fogColor, amount);
}
)";
inline const char* kValueNoise = R"(float vhash(vec2 p) {
    p = fract(p * vec2(0.3183099, 0.3678794) + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * (p.x + p.y));
}
float vnoise(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(vhash(i), vhash(i + vec2(1, 0)), f.x), mix(vhash(i + vec2(0, 1)), vhash(i + vec2(1, 1)), f.x), f.y);
}
)";

// The vertex inputs of an instanced mesh: position (0), normal (1), the model matrix's columns (2
// to 5), colour (6) and parameters (7: emission).
inline const char* kInstanceInputs = R"(layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_nrm;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_params;
)";
// The frame's view and light, one uniform buffer every program reads (LightingBlock has the same
// layout on the CPU side). Precisions are spelled out so both stages declare the same block.
inline const char* kLightingBlock = R"(layout(std140) uniform Lighting {
    highp mat4 u_viewProj;
    highp mat4 u_lightViewProj;
    highp vec3 u_eye;
    highp float u_ambient;
    highp vec3 u_sunDir;
    highp float u_texel;
    highp vec3 u_sunColor;
    highp int u_shadowMode;
    highp vec3 u_skyTop;
    highp vec3 u_skyHorizon;
    highp vec3 u_ground;
    highp vec3 u_fogColor;
    highp vec2 u_fog;
    highp vec3 u_pointPos;
    highp float u_pointRange;
    highp vec3 u_pointColor;  // 0 when no point light shows
};
)";

// The procedural materials and the sun's shadow, for the programs that shade the scene's
// surfaces per pixel. Needs v_patch, v_light, u_shadowMap, the lighting block, and MATERIAL and
// SHADOW_MODE defined (LitPrograms builds a program for each pair).
inline const char* kSurface = R"(float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float hash2(vec2 p) {
    p = fract(p * vec2(0.3183099, 0.3678794) + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * (p.x + p.y));
}
// Value noise on a plane: four lattice values a pixel keeps software rasterisers fast.
float noise(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1, 0)), f.x), mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), f.x), f.y);
}
vec2 faceUV(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y > a.x && a.y > a.z) return p.xz;
    if (a.x > a.z) return p.zy;
    return p.xy;
}
vec3 albedo(vec3 base, vec3 p, vec3 n, out float shine) {
    shine = 0.04;
    if (MATERIAL == 1) {  // grass: two greens in patches, fine noise
        vec3 c = mix(base, base * vec3(0.7, 0.84, 0.6), smoothstep(0.45, 0.7, v_patch));
        return c * (0.88 + 0.24 * noise(p.xz * 1.7));
    }
    if (MATERIAL == 2) {  // dirt: lumps and pebbles
        vec2 uv = faceUV(p, n);
        return base * (0.8 + 0.25 * noise(uv * 2.5)) * (0.92 + 0.14 * step(0.78, noise(uv * 9.0)));
    }
    if (MATERIAL == 3) {  // planks 20 cm wide with dark gaps and grain
        vec2 uv = faceUV(p, n);
        float w = uv.x / 0.2;
        float board = floor(w);
        float e = fract(w);
        // Gaps and grain fade out where they would shimmer (a board narrower than a few pixels).
        float aa = fwidth(w);
        float gap = mix(smoothstep(0.0, 0.05 + aa, e) * smoothstep(1.0, 0.95 - aa, e), 0.8,
                        clamp(aa * 3.0, 0.0, 1.0));
        float grain = noise(vec2(w * 6.0, uv.y * 0.7 + board * 3.7));
        float tint = 0.85 + 0.3 * hash(vec3(board, 1.7, 3.1));
        return base * tint * (0.85 + 0.25 * grain) * mix(0.5, 1.0, gap);
    }
    if (MATERIAL == 4) {  // stone blocks in courses, light mortar
        vec2 uv = faceUV(p, n) / vec2(0.5, 0.3);
        uv.x += mod(floor(uv.y), 2.0) * 0.5;
        vec2 f = fract(uv);
        // Joints widen with the pixel and then give way to their average, so distant paving
        // does not shimmer where a block spans only a few pixels.
        vec2 aa = fwidth(uv);
        float m = smoothstep(0.0, 0.06 + aa.x, f.x) * smoothstep(1.0, 0.94 - aa.x, f.x) *
                  smoothstep(0.0, 0.1 + aa.y, f.y) * smoothstep(1.0, 0.9 - aa.y, f.y);
        m = mix(m, 0.75, clamp(max(aa.x, aa.y) * 2.5 - 0.25, 0.0, 1.0));
        float t = 0.8 + 0.3 * hash(vec3(floor(uv), 2.0));
        t = mix(t, 0.95, clamp(max(aa.x, aa.y) * 2.0 - 0.3, 0.0, 1.0));
        return mix(base * 1.2 + 0.06, base * t * (0.9 + 0.2 * noise(uv * 3.0)), m);
    }
    if (MATERIAL == 5) {  // feathers: rows of rounded tips
        vec2 uv = vec2((p.x + p.z) * 9.0, p.y * 14.0);
        uv.x += mod(floor(uv.y), 2.0) * 0.5;
        vec2 f = fract(uv) - vec2(0.5, 0.0);
        float edge = smoothstep(0.3, 0.5, length(vec2(f.x, f.y * 0.8)));
        return base * (1.08 - 0.35 * edge) * (0.9 + 0.2 * hash(vec3(floor(uv), 4.0)));
    }
    if (MATERIAL == 6) {  // metal: brushed, with a specular edge
        shine = 0.6;
        return base * (0.92 + 0.1 * noise(vec2((p.x + p.z) * 40.0, p.y * 2.0)));
    }
    if (MATERIAL == 7) {  // grass blade: dark at the root, light at the tip
        return base * mix(0.5, 1.1, clamp(p.y * 3.0, 0.0, 1.0));
    }
    return base;
}
float shadowAt() {
#if SHADOW_MODE == 0
    return 1.0;
#else
    vec3 s = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) return 1.0;
    s.z -= 0.002;
#if SHADOW_MODE == 1
    return texture(u_shadowMap, s);
#else
    // Four filtered taps (each already a 2 x 2 comparison): soft edges about three texels wide.
    float t = u_texel * 1.2;
    float sum = texture(u_shadowMap, s + vec3(t, t, 0.0));
    sum += texture(u_shadowMap, s + vec3(-t, t, 0.0));
    sum += texture(u_shadowMap, s + vec3(t, -t, 0.0));
    sum += texture(u_shadowMap, s + vec3(-t, -t, 0.0));
    return sum * 0.25;
#endif
#endif
}
)";

// A source with its shared pieces put in place of their marker lines.
inline std::string spliceShared(const char* source) {
    std::string s(source);
    for (auto [marker, piece] :
         {std::pair{"//@grade\n", kGrade}, std::pair{"//@noise\n", kValueNoise},
          std::pair{"//@instance\n", kInstanceInputs}, std::pair{"//@lighting\n", kLightingBlock},
          std::pair{"//@fog\n", kFog}, std::pair{"//@surface\n", kSurface}})
        for (std::size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at))
            s.replace(at, std::char_traits<char>::length(marker), piece);
    return s;
}

// Instanced primitives: the instance inputs, and a colour a vertex (8, white unless a model has its
// own).
inline const char* kLitVertex = R"(#version 300 es
//@instance
layout(location = 8) in vec4 a_color;
//@lighting
out vec3 v_world;
out vec3 v_nrm;
out vec3 v_tex;
out vec4 v_color;
out float v_emit;
out vec4 v_light;
out float v_patch;
//@noise
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    vec3 s = max(vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz)), vec3(1e-4));
    // For a rotation times a scale the inverse transpose is the rotation over the scale.
    v_nrm = mat3(m) * (a_nrm / (s * s));
    v_tex = a_pos * s;
    v_world = w.xyz;
    v_color = i_color * a_color;
    v_emit = i_params.x;
    v_light = u_lightViewProj * w;
    // Large patches of darker grass vary slowly: worked out a vertex, not a pixel, and only for
    // grass.
    v_patch = MATERIAL == 1 ? vnoise(w.xz * 0.11) : 0.0;
    gl_Position = u_viewProj * w;
}
)";

inline const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_nrm;
in vec3 v_tex;
in vec4 v_color;
in float v_emit;
in vec4 v_light;
//@lighting
//@fog
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;

in float v_patch;
//@surface
//@grade
void main() {
    vec3 n = normalize(v_nrm);
    if (!gl_FrontFacing && MATERIAL != 7) n = -n;  // blades light as the ground beneath
    float shine;
    vec3 base = albedo(v_color.rgb, v_tex, n, shine);
    float ndl = max(dot(n, u_sunDir), 0.0);
    float sh = ndl > 0.0 ? shadowAt() : 1.0;
    vec3 amb = mix(u_ground, u_skyTop, n.y * 0.5 + 0.5) * u_ambient;
    vec3 v = normalize(u_eye - v_world);
    vec3 h = normalize(v + u_sunDir);
    float sp = pow(max(dot(n, h), 0.0), shine > 0.2 ? 40.0 : 12.0) * shine * ndl * sh;
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * 0.12;
    vec3 c = base * (amb + u_sunColor * ndl * sh) + u_sunColor * sp + u_skyHorizon * rim * base +
             base * v_emit;
    // Feathers (the turkeys) get a pale edge of sky light, so a brown bird stands out from a
    // brown barn and a far one from the ground.
    if (MATERIAL == 5) c += (u_skyHorizon * 0.6 + 0.3) * (facing * facing * 0.9);
    // Most frames have no point light: a branch on a uniform skips its whole term.
    if (any(notEqual(u_pointColor, vec3(0.0)))) {
        vec3 lp = u_pointPos - v_world;
        float ld = length(lp);
        float fall = clamp(1.0 - ld / max(u_pointRange, 0.001), 0.0, 1.0);
        c += base * u_pointColor * (max(dot(n, lp / max(ld, 0.0001)), 0.0) * 0.8 + 0.2) * fall *
             fall;
    }
    float fog = fogAmount(length(v_world - u_eye));
    if (MATERIAL == 5) fog *= 0.6;  // a far turkey keeps more of its own colour than the ground
    o_color = vec4(grade(addFog(c, fog)), v_color.a);
}
)";

// Grass blades: lit a vertex (they are a few pixels wide, so a per-pixel light buys nothing), with
// the ground's patches, a dark root and a light tip; the pixel only adds the sun's shadow and fog.
// No vertex inputs: vertex n is corner n % 9 of clump n / 9, whose place, rank, axes and colour
// are four texels of u_clumps (TerrainPass). Up to 16 units every clump is drawn, beyond that a
// share of 16 / distance (at least 0.3) by rank, widened to cover the same ground; the rest, and
// all beyond u_reach, fall outside the view.
inline const char* kGrassVertex = R"(#version 300 es
//@lighting
uniform highp sampler2D u_clumps;
uniform float u_reach;
uniform vec3 u_corner[9];
uniform vec3 u_normal[9];
out vec3 v_amb;
out vec3 v_sun;
out vec4 v_light;
out float v_dist;
//@noise
void main() {
    int clump = gl_VertexID / 9;
    int corner = gl_VertexID - clump * 9;
    ivec2 at = ivec2((clump % 256) * 4, clump / 256);
    vec4 place = texelFetch(u_clumps, at, 0);
    float d = length(place.xyz - u_eye);
    float keep = d <= 16.0 ? 1.0 : max(0.3, 16.0 / d);
    v_amb = vec3(0.0);
    v_sun = vec3(0.0);
    v_light = vec4(0.0);
    v_dist = 0.0;
    if (d >= u_reach || place.w >= keep) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec4 ax = texelFetch(u_clumps, at + ivec2(1, 0), 0);
    vec4 ay = texelFetch(u_clumps, at + ivec2(2, 0), 0);
    vec4 az = texelFetch(u_clumps, at + ivec2(3, 0), 0);
    float widen = keep < 1.0 ? 1.0 / sqrt(keep) : 1.0;
    mat4 m = mat4(vec4(ax.xyz * widen, 0.0), vec4(ay.xyz, 0.0), vec4(az.xyz * widen, 0.0),
                  vec4(place.xyz, 1.0));
    vec3 colour = vec3(ax.w, ay.w, az.w);
    vec3 a_pos = u_corner[corner];
    vec4 w = m * vec4(a_pos, 1.0);
    vec3 n = normalize(mat3(m) * u_normal[corner]);
    float patchy = smoothstep(0.45, 0.7, vnoise(w.xz * 0.11));
    vec3 base = mix(colour, colour * vec3(0.7, 0.84, 0.6), patchy * 0.6);
    base *= mix(0.5, 1.1, clamp(a_pos.y * 3.0 * length(m[1].xyz), 0.0, 1.0));
    vec3 v = normalize(u_eye - w.xyz);
    float facing = 1.0 - abs(dot(n, v));
    float rim = facing * facing * facing * 0.12;
    v_amb = base * (mix(u_ground, u_skyTop, n.y * 0.5 + 0.5) * u_ambient + u_skyHorizon * rim);
    v_sun = base * u_sunColor * max(dot(n, u_sunDir), 0.0);
    v_light = u_lightViewProj * w;
    v_dist = length(w.xyz - u_eye);
    gl_Position = u_viewProj * w;
}
)";

inline const char* kGrassFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_amb;
in vec3 v_sun;
in vec4 v_light;
in float v_dist;
//@lighting
//@fog
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;
//@grade
void main() {
    float sh = 1.0;
    if (u_shadowMode != 0) {
        vec3 s = v_light.xyz / v_light.w * 0.5 + 0.5;
        if (s.x >= 0.0 && s.x <= 1.0 && s.y >= 0.0 && s.y <= 1.0 && s.z <= 1.0)
            sh = texture(u_shadowMap, s - vec3(0.0, 0.0, 0.002));
    }
    vec3 c = v_amb + v_sun * sh;
    o_color = vec4(grade(addFog(c, fogAmount(v_dist))), 1.0);
}
)";

// Leaves out the Lighting block, so u_viewProj is free to be a plain uniform, which ShadowPass
// sets to the sun's matrix. It has to place a vertex as the lit shader's v_light does, or the
// compared depths would disagree. Sharing the instance inputs lets the same batches be drawn with
// it.
inline const char* kDepthVertex = R"(#version 300 es
//@instance
uniform mat4 u_viewProj;  // the sun's
void main() { gl_Position = u_viewProj * mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0); }
)";

// Empty because the rasteriser writes depth by itself, but GLSL ES programs still need a fragment
// stage to link.
inline const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole screen at the far plane; the direction of each pixel from the
// camera's axes. NO_SUN leaves out the sun and its glow, for the pixels away from it.
// The view's direction is linear across the screen: worked out at the corners, each pixel
// only normalises it.
inline const char* kSkyVertex = R"(#version 300 es
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
uniform vec2 u_tanHalf;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_dir = u_forward + u_right * (p.x * u_tanHalf.x) + u_up * (p.y * u_tanHalf.y);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_dir;
//@lighting
out vec4 o_color;
//@grade
void main() {
    vec3 d = normalize(v_dir);
    float t = pow(clamp(d.y, 0.0, 1.0), 0.55);
    vec3 c = mix(u_skyHorizon, u_skyTop, t);
    if (d.y < 0.0) c = u_skyHorizon * (1.0 - min(-d.y, 1.0) * 0.25);
#ifndef NO_SUN
    float s = dot(d, u_sunDir);
    // The glow falls below a 255th of the sun's colour beyond about 10 degrees from it.
    if (s > 0.98) c += u_sunColor * (smoothstep(0.9994, 0.9997, s) * 1.5 + pow(s, 300.0) * 0.35);
#endif
    o_color = vec4(grade(c), 1.0);
}
)";

// The 3D picture over the whole window (a triangle past its corners), for the upscale.
inline const char* kPictureVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline const char* kPictureFragment = R"(#version 300 es
precision highp float;  // a mediump coordinate strays by up to a pixel across a wide window
in vec2 v_uv;
uniform sampler2D u_picture;
#ifdef WASH
uniform vec4 u_wash;  // the interface's colour over the whole window (alpha: how much)
#endif
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_picture, v_uv).rgb, 1.0);
#ifdef WASH
    o_color.rgb = mix(o_color.rgb, u_wash.rgb, u_wash.a);
#endif
}
)";

// Billboards: corner (0) in -1..1; per instance position and size (2), colour (3).
inline const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_corner;
layout(location = 2) in vec4 i_posSize;
layout(location = 3) in vec4 i_color;
//@lighting
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner.xy;
    v_color = i_color;
    vec3 w = i_posSize.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (i_posSize.w * 0.5);
    gl_Position = u_viewProj * vec4(w, 1.0);
}
)";

inline const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    // Soft from the middle out, so puffs and fire blend into each other with no rim.
    float r = length(v_corner);
    float a = v_color.a * (1.0 - smoothstep(0.25, 1.0, r));
    if (a < 0.01) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

// Line ribbons, built on the CPU: position (0) and colour (1).
inline const char* kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
//@lighting
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// One colour over the whole window, blended (with kPictureVertex).
inline const char* kWashFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_wash;
out vec4 o_color;
void main() { o_color = u_wash; }
)";

// Positions arrive in world space with the ribbon's width already built in, so the vertex stage
// only projects them. The colour passes through with its alpha, without fog or grading.
inline const char* kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

}  // namespace wattle::shaders
