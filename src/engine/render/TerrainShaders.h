#pragma once
// GLSL ES 3.00 sources of the terrain's program: the ground is a fine, smooth mesh (a vertex every
// two units or so), so the light that changes slowly across it (ambient, the sun's angle, the
// highlight, the rim and the fog) is worked out a vertex; a pixel adds only what varies finely
// (the material's noise and the shadow) and the colour grade. Where the quality level asks for
// the cheapest ground (VERTEX_LIT: no shadows, grass or a plain colour), the vertex does it all:
// the material's colour and its slow patches, without the fine grain. Same instance layout as the
// lit program; the terrain is always seen from above.
namespace wattle::shaders {

inline const char* kTerrainVertex = R"(#version 300 es
//@instance
//@lighting
//@fog
#ifdef VERTEX_LIT
out vec3 v_final;
//@grade
#else
out vec3 v_nrm;
out vec3 v_tex;
flat out vec3 v_base;
out vec4 v_light;
out vec3 v_amb;
out vec4 v_terms;  // the sun's angle (n.l), the highlight, the fog, the slow patches
#endif
//@noise
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    vec3 s = max(vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz)), vec3(1e-4));
    vec3 nrm = mat3(m) * (a_nrm / (s * s));
    vec3 n = normalize(nrm);
    float patchy = vnoise(w.xz * 0.11);
    float shine = MATERIAL == 6 ? 0.6 : 0.04;
    float ndl = max(dot(n, u_sunDir), 0.0);
    vec3 v = normalize(u_eye - w.xyz);
    vec3 h = normalize(v + u_sunDir);
    float sp = pow(max(dot(n, h), 0.0), shine > 0.2 ? 40.0 : 12.0) * shine * ndl;
    float r = 1.0 - max(dot(n, v), 0.0);
    // Ambient and rim scale the material's colour; the sun's light and highlight wait for the
    // pixel's shadow.
    vec3 amb = mix(u_ground, u_skyTop, n.y * 0.5 + 0.5) * u_ambient + u_skyHorizon * (r * r * r * 0.12);
    float fog = fogAmount(length(w.xyz - u_eye));
#ifdef VERTEX_LIT
    vec3 base = i_color.rgb;
    if (MATERIAL == 1) base = mix(base, base * vec3(0.7, 0.84, 0.6), smoothstep(0.45, 0.7, patchy));
    vec3 c = base * (amb + u_sunColor * ndl) + u_sunColor * sp;
    v_final = grade(addFog(c, fog));
#else
    v_nrm = nrm;
    v_tex = a_pos * s;
    v_base = i_color.rgb;
    v_light = u_lightViewProj * w;
    v_amb = amb;
    v_terms = vec4(ndl, sp, fog, patchy);
#endif
    gl_Position = u_viewProj * w;
}
)";

inline const char* kTerrainFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_nrm;
in vec3 v_tex;
flat in vec3 v_base;
in vec4 v_light;
in vec3 v_amb;
in vec4 v_terms;
//@lighting
//@fog
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;
#define v_patch v_terms.w
//@surface
//@grade
void main() {
    float shine;
    vec3 base = albedo(v_base, v_tex, v_nrm, shine);
    float sh = v_terms.x > 0.0 ? shadowAt() : 1.0;
    vec3 c = base * (v_amb + u_sunColor * (v_terms.x * sh)) + u_sunColor * (v_terms.y * sh);
    o_color = vec4(grade(addFog(c, v_terms.z)), 1.0);
}
)";

inline const char* kTerrainVertexLitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_final;
out vec4 o_color;
void main() { o_color = vec4(v_final, 1.0); }
)";

}  // namespace wattle::shaders
