#pragma once
// The interface's fonts: DejaVu Sans and DejaVu Sans Bold through stb_truetype, baked into a
// glyph atlas at each pixel size asked for (so text is sharp at any size), Latin-1 and a few
// typographic marks. Measuring and laying out text needs no graphics context.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/WorldService.h"

namespace wattle {

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels
    float s0, t0, s1, t1;  // atlas coordinates 0..1
};

struct FontAtlas {
    int pixelSize = 0;
    bool bold = false;
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;  // width x height coverage, top row first
    float ascent = 0, descent = 0;     // pixels above and below the baseline (descent negative)
    unsigned id = 0;                   // unique per atlas, so a renderer can cache its texture
    struct Glyph {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    std::map<unsigned, Glyph> glyphs;  // by code point
};

class World;

class Fonts : public WorldService {
public:
    // The world's fonts, made (not loaded) on first use.
    static Fonts& of(World& world);
    Fonts();
    ~Fonts();

    // Reads the two font files from the first folder that has them: `folders` in order, then the
    // system's DejaVu folder. False with a reason when neither is found.
    Result<> load(const std::vector<std::string>& folders);
    bool loaded() const { return !regular_.empty() && !bold_.empty(); }

    // The atlas for a size (rounded to whole pixels, 6 to 200) and weight, baked on first use.
    const FontAtlas* atlas(float pixelSize, bool bold);
    // Width of a single line of text, pixels.
    float measure(std::string_view utf8, float pixelSize, bool bold);
    // Quads for a line of text with its baseline's left end at (x, baseline).
    void layout(std::string_view utf8, float pixelSize, bool bold, float x, float baseline,
                const std::function<void(const GlyphQuad&)>& out);

private:
    struct Face;
    static int clampSize(float pixelSize);
    std::vector<unsigned char> regular_, bold_;
    std::map<std::pair<int, bool>, std::unique_ptr<FontAtlas>> atlases_;
    unsigned nextId_ = 1;
};

// Code points of a UTF-8 string; a malformed byte counts as U+FFFD.
std::vector<unsigned> decodeUtf8(std::string_view s);

}  // namespace wattle
