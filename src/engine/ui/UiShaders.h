#pragma once
// GLSL ES 3.00 sources of the interface's programs, one small program per kind of draw so a pixel
// runs only the work its widget needs. All read the same vertex layout (UiVertex): position (0),
// position inside the shape (1), the shape's size (2), colour (3), outline colour (4),
// parameters (5) and atlas coordinates (6).
namespace wattle::uishaders {

// Flat rectangles: the distances to the four edges (linear across the quad, so exact when
// interpolated) give the partly covered pixels of an edge off the pixel grid.
inline const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aSize;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor; out vec4 vEdges;
void main() {
    vColor = aColor;
    vEdges = vec4(aLocal, aSize - aLocal);
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
inline const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor; in vec4 vEdges;
out vec4 fragColor;
void main() {
    float inside = clamp(0.5 + min(min(vEdges.x, vEdges.y), min(vEdges.z, vEdges.w)), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * inside);
}
)";

// Rectangles on whole pixels: the flat program's coverage is 1 at every pixel they hold.
inline const char* kSolidFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Shapes measured from their centre: rounded rectangles with outlines, and rings.
inline const char* kShapeVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vP; out vec2 vHalf; out vec4 vColor; out vec4 vOutline; out vec2 vParams;
void main() {
    vHalf = aSize * 0.5; vP = aLocal - vHalf; vColor = aColor; vOutline = aOutline;
    vParams = aParams.xy;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// Params: corner radius, outline thickness (pixels).
inline const char* kRoundedFragment = R"(#version 300 es
precision mediump float;
in vec2 vP; in vec2 vHalf; in vec4 vColor; in vec4 vOutline; in vec2 vParams;
out vec4 fragColor;
void main() {
    float radius = min(vParams.x, min(vHalf.x, vHalf.y));
    vec2 q = abs(vP) - vHalf + vec2(radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float inside = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = vColor;
    if (vParams.y > 0.0) c = mix(vColor, vOutline, clamp(d + vParams.y + 0.5, 0.0, 1.0));
    fragColor = vec4(c.rgb, c.a * inside);
}
)";
// Params: filled fraction (clockwise from the top), thickness (pixels); the rest shows faintly.
inline const char* kRingFragment = R"(#version 300 es
precision mediump float;
in vec2 vP; in vec2 vHalf; in vec4 vColor; in vec4 vOutline; in vec2 vParams;
out vec4 fragColor;
void main() {
    float outer = min(vHalf.x, vHalf.y);
    float inner = outer - vParams.y;
    float d = length(vP);
    float band = clamp(outer - d + 0.5, 0.0, 1.0) * clamp(d - inner + 0.5, 0.0, 1.0);
    float turn = atan(vP.x, -vP.y) / 6.2831853;
    if (turn < 0.0) turn += 1.0;
    float filled = turn <= vParams.x ? 1.0 : 0.2;
    fragColor = vec4(vColor.rgb, vColor.a * band * filled);
}
)";

inline const char* kTextVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 3) in vec4 aColor;
layout(location = 6) in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor; out vec2 vUv;
void main() {
    vColor = aColor; vUv = aUv;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
inline const char* kTextFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor; in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r); }
)";

}  // namespace wattle::uishaders
