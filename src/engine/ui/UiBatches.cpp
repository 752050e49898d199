#include "engine/ui/UiBatches.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Fonts.h"

namespace wattle {

namespace {

// Boxes less than a pixel apart count as overlapping: one ending at x 10 meets one starting at
// 10.5, but not one starting at 11.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    // A pixel of margin: edges that only touch may share an anti-aliased pixel.
    return a.x < b.x + b.w + 1 && b.x < a.x + a.w + 1 && a.y < b.y + b.h + 1 && b.y < a.y + a.h + 1;
}

// The batch a command of `program` and `atlas` covering `cover` joins: the latest one of the same
// kind that nothing drawn after it overlaps, or a new one at the end.
UiBatch& batchFor(std::vector<UiBatch>& batches, UiProgram program, const FontAtlas* atlas,
                  const ScreenRect& cover) {
    // Searches from the newest batch back, since joining an older one means being drawn before
    // everything in between. With a panel, text on it and then a second panel, the second joins
    // the first only if it clears the text. The returned reference holds only until the next batch
    // is added.
    for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
        // Tested before the overlap check, because triangles within one batch still blend in the
        // order they were added.
        if (it->program == program && it->atlas == atlas) {
            it->covers.push_back(cover);
            return *it;
        }
        if (std::any_of(it->covers.begin(), it->covers.end(),
                        [&](const ScreenRect& c) { return overlaps(c, cover); }))
            break;
    }
    batches.push_back({program, atlas, {}, {cover}});
    return batches.back();
}

// Allows a thousandth of a pixel of error, so layout arithmetic that lands just beside a whole
// number still counts as whole.
bool onWholePixels(const ScreenRect& r) {
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    return whole(r.x) && whole(r.y) && whole(r.w) && whole(r.h);
}

// `corner` is the radius of the shape's rounded corners: a corner that rounds by more than a few
// pixels is cut off along the arc's tangent, a pixel out for its anti-aliased edge, so a round
// button is drawn as an octagon around its circle. A software rasterizer pays for every pixel a
// triangle covers, including the transparent ones outside the shape.
void addQuad(std::vector<UiVertex>& out, const DrawCommand& c, bool ring, float corner) {
    const ScreenRect& r = c.rect;
    UiVertex base{};
    base.w = r.w;
    base.h = r.h;
    base.r = c.color.r, base.g = c.color.g, base.b = c.color.b, base.a = c.color.a;
    base.or_ = c.outlineColor.r, base.og = c.outlineColor.g, base.ob = c.outlineColor.b;
    base.oa = c.outlineColor.a;
    base.p0 = ring ? c.fraction : c.radius;
    base.p1 = ring ? c.thickness : c.outline;
    auto at = [&](float fx, float fy) {
        UiVertex v = base;
        v.x = r.x + fx * r.w;
        v.y = r.y + fy * r.h;
        v.lx = fx * r.w;
        v.ly = fy * r.h;
        out.push_back(v);
    };
    // How far along each edge the cut starts from the rectangle's corner.
    const float cut = corner * (2 - std::sqrt(2.0f)) - std::sqrt(2.0f);
    if (cut < 2 || r.w <= 0 || r.h <= 0) {
        at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1);
        return;
    }
    const float cx = cut / r.w, cy = cut / r.h;
    const float rim[8][2] = {{cx, 0},     {1 - cx, 0}, {1, cy},     {1, 1 - cy},
                             {1 - cx, 1}, {cx, 1},     {0, 1 - cy}, {0, cy}};
    for (int i = 0; i < 8; ++i) {
        at(0.5f, 0.5f);
        at(rim[i][0], rim[i][1]);
        at(rim[(i + 1) % 8][0], rim[(i + 1) % 8][1]);
    }
}

// A ring's band alone, on a strip of quads between a polygon inside its inner edge and one
// outside its outer edge, each a pixel out for the anti-aliased edges: the hole is not drawn.
void addRing(std::vector<UiVertex>& out, const DrawCommand& c) {
    const ScreenRect& r = c.rect;
    const float outer = std::min(r.w, r.h) / 2, inner = outer - c.thickness;
    if (inner < 4) {
        addQuad(out, c, true, outer);
        return;
    }
    constexpr int kSides = 32;
    constexpr float kTurn = 6.2831853f;
    // The outer polygon's edges stay a pixel outside the circle, the inner one's corners a pixel
    // inside its circle (its edges only further in).
    const float out_ = (outer + 1) / std::cos(kTurn / (2 * kSides)), in_ = inner - 1;
    UiVertex base{};
    base.w = r.w;
    base.h = r.h;
    base.r = c.color.r, base.g = c.color.g, base.b = c.color.b, base.a = c.color.a;
    base.p0 = c.fraction;
    base.p1 = c.thickness;
    auto at = [&](float radius, int i) {
        float a = kTurn * static_cast<float>(i % kSides) / kSides;
        UiVertex v = base;
        v.lx = r.w / 2 + radius * std::cos(a);
        v.ly = r.h / 2 + radius * std::sin(a);
        v.x = r.x + v.lx;
        v.y = r.y + v.ly;
        out.push_back(v);
    };
    for (int i = 0; i < kSides; ++i) {
        at(in_, i), at(out_, i), at(out_, i + 1);
        at(in_, i), at(out_, i + 1), at(in_, i + 1);
    }
}

// The glyph triangles of a text command (its outline first, as eight offset copies), and the box
// they cover.
void textVertices(const DrawCommand& c, Fonts& fonts, const FontAtlas& atlas,
                  std::vector<UiVertex>& out, ScreenRect& cover) {
    // Baseline so the line's ascent and descent sit centred in the rectangle.
    float baseline = c.rect.cy() + (atlas.ascent + atlas.descent) / 2;
    float slant = c.italic ? c.pixelSize * 0.2f : 0;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto glyphs = [&](float ox, float oy, Color col) {
        fonts.layout(c.text, c.pixelSize, c.bold, c.rect.x + ox, baseline + oy,
                     [&](const GlyphQuad& q) {
                         auto v = [&](float x, float y, float u, float t, float lean) {
                             UiVertex e{};
                             e.x = x + lean;
                             e.y = y;
                             e.r = col.r, e.g = col.g, e.b = col.b, e.a = col.a;
                             e.u = u, e.v = t;
                             out.push_back(e);
                             x0 = std::min(x0, e.x), x1 = std::max(x1, e.x);
                             y0 = std::min(y0, e.y), y1 = std::max(y1, e.y);
                         };
                         v(q.x0, q.y0, q.s0, q.t0, slant), v(q.x1, q.y0, q.s1, q.t0, slant);
                         v(q.x1, q.y1, q.s1, q.t1, 0), v(q.x0, q.y0, q.s0, q.t0, slant);
                         v(q.x1, q.y1, q.s1, q.t1, 0), v(q.x0, q.y1, q.s0, q.t1, 0);
                     });
    };
    if (c.outline > 0 && c.outlineColor.a > 0) {
        float o = c.outline;
        glyphs(-o, 0, c.outlineColor), glyphs(o, 0, c.outlineColor);
        glyphs(0, -o, c.outlineColor), glyphs(0, o, c.outlineColor);
        float d = o * 0.7071f;  // the corners, so no thin spot shows at a diagonal stroke
        glyphs(-d, -d, c.outlineColor), glyphs(d, -d, c.outlineColor);
        glyphs(-d, d, c.outlineColor), glyphs(d, d, c.outlineColor);
    }
    glyphs(0, 0, c.color);
    cover = x1 >= x0 ? ScreenRect{x0, y0, x1 - x0, y1 - y0} : ScreenRect{};
}

}  // namespace

std::vector<UiBatch> buildUiBatches(const DrawList& list, Fonts& fonts) {
    std::vector<UiBatch> batches;
    std::vector<UiVertex> glyphs;
    for (const DrawCommand& c : list) {
        bool outlined = c.outline > 0 && c.outlineColor.a > 0;
        if (c.color.a <= 0 && !outlined)
            continue;  // leaves every pixel as it was
        switch (c.kind) {
            case DrawCommand::Kind::Rect: {
                if (c.rect.w <= 0 || c.rect.h <= 0)
                    break;
                // An outline 0 wide, or one of no colour, is the same as none.
                bool rounded = c.radius > 0 || (c.outline > 0 && c.outlineColor != c.color);
                UiProgram p = rounded                 ? UiProgram::Rounded
                              : onWholePixels(c.rect) ? UiProgram::Solid
                                                      : UiProgram::Flat;
                float corner = p == UiProgram::Rounded
                                   ? std::min(c.radius, std::min(c.rect.w, c.rect.h) / 2)
                                   : 0;
                addQuad(batchFor(batches, p, nullptr, c.rect).vertices, c, false, corner);
                break;
            }
            case DrawCommand::Kind::Ring:
                if (c.rect.w > 0 && c.rect.h > 0)
                    addRing(batchFor(batches, UiProgram::Ring, nullptr, c.rect).vertices, c);
                break;
            case DrawCommand::Kind::Text: {
                if (!fonts.loaded() || c.text.empty())
                    break;
                const FontAtlas* atlas = fonts.atlas(c.pixelSize, c.bold);
                if (!atlas)
                    break;
                glyphs.clear();
                ScreenRect cover;
                textVertices(c, fonts, *atlas, glyphs, cover);
                if (glyphs.empty())
                    break;
                UiBatch& b = batchFor(batches, UiProgram::Text, atlas, cover);
                b.vertices.insert(b.vertices.end(), glyphs.begin(), glyphs.end());
                break;
            }
        }
    }
    return batches;
}

Color takeScreenWash(std::vector<UiBatch>& batches, int width, int height) {
    constexpr Color kNone{0, 0, 0, 0};
    if (batches.empty())
        return kNone;
    // Whatever is drawn after a rectangle over the whole window overlaps it, so it would follow in
    // the same batch or a later one: a wash that is drawn last is the last batch's last command.
    UiBatch& last = batches.back();
    if ((last.program != UiProgram::Solid && last.program != UiProgram::Flat) ||
        last.covers.empty() || last.vertices.size() < 6)
        return kNone;
    const ScreenRect& r = last.covers.back();
    if (r.x > 0 || r.y > 0 || r.x + r.w < static_cast<float>(width) ||
        r.y + r.h < static_cast<float>(height))
        return kNone;
    const UiVertex& v = last.vertices.back();
    Color wash{v.r, v.g, v.b, clamp01(v.a)};
    last.vertices.resize(last.vertices.size() - 6);
    last.covers.pop_back();
    if (last.vertices.empty())
        batches.pop_back();
    float keep = 1 - wash.a;
    auto mixed = [&](float& r, float& g, float& b) {
        r = r * keep + wash.r * wash.a;
        g = g * keep + wash.g * wash.a;
        b = b * keep + wash.b * wash.a;
    };
    for (UiBatch& b : batches)
        for (UiVertex& u : b.vertices) {
            mixed(u.r, u.g, u.b);
            mixed(u.or_, u.og, u.ob);
        }
    return wash;
}

}  // namespace wattle
