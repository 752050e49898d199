#include "engine/ui/Fonts.h"

#include "engine/core/World.h"

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/Files.h"

// The rasteriser's functions stay private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC

namespace wattle {

namespace {

constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
constexpr unsigned kReplacement = 0xFFFD;
// Printable ASCII and Latin-1, plus marks a caption may use.
constexpr unsigned kExtra[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,      0x201D,
                               0x2022, 0x2026, 0x20AC, 0x2122, kReplacement};

// An empty file counts as a failure. The output is overwritten even then, so callers pass a
// scratch buffer.
bool readAll(const std::filesystem::path& p, std::vector<unsigned char>& out) {
    FileRead read = readRegularFile(p.string(), kMaxContentFileBytes);
    out.assign(read.text.begin(), read.text.end());
    return read.ok() && !out.empty();
}

}  // namespace

Fonts& Fonts::of(World& world) {
    if (Fonts* f = world.service<Fonts>())
        return *f;
    return world.addService(std::make_unique<Fonts>());
}

Fonts::Fonts() = default;

Fonts::~Fonts() = default;

Result<> Fonts::load(const std::vector<std::string>& folders) {
    std::vector<std::string> all = folders;
    all.emplace_back(kSystemFolder);
    for (const std::string& f : all) {
        std::vector<unsigned char> r, b;
        if (readAll(std::filesystem::path(f) / kRegular, r) &&
            readAll(std::filesystem::path(f) / kBold, b)) {
            regular_ = std::move(r);
            bold_ = std::move(b);
            atlases_.clear();
            return {};
        }
    }
    return fail(std::string("the interface fonts ") + kRegular + " and " + kBold +
                " are in none of the font folders (" + kSystemFolder +
                "; install fonts-dejavu-core)");
}

// Rounds before clamping: 13.5 becomes 14, 3 becomes 6 and 500 becomes 200. Sizes that round alike
// share one atlas.
int Fonts::clampSize(float pixelSize) {
    int s = static_cast<int>(std::lround(pixelSize));
    return s < 6 ? 6 : (s > 200 ? 200 : s);
}

// The returned pointer is owned by the cache and stays valid until the next successful load. A
// failed bake returns null and isn't cached, so the next request tries again.
const FontAtlas* Fonts::atlas(float pixelSize, bool bold) {
    if (!loaded())
        return nullptr;
    int size = clampSize(pixelSize);
    auto key = std::make_pair(size, bold);
    auto found = atlases_.find(key);
    if (found != atlases_.end())
        return found->second.get();

    const std::vector<unsigned char>& data = bold ? bold_ : regular_;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return nullptr;
    auto a = std::make_unique<FontAtlas>();
    a->pixelSize = size;
    a->bold = bold;
    a->id = nextId_++;
    // A positive size given to the packer below also means pixel height, so these metrics and the
    // baked glyphs use the same scale.
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    a->ascent = asc * scale;
    a->descent = desc * scale;

    std::vector<int> codes;
    for (unsigned c = 32; c < 127; ++c) codes.push_back(static_cast<int>(c));
    for (unsigned c = 160; c < 256; ++c) codes.push_back(static_cast<int>(c));
    for (unsigned c : kExtra) codes.push_back(static_cast<int>(c));

    // Big enough for every glyph at this size with room to spare; grows if packing fails.
    int side = 128;
    while (side * side < static_cast<int>(codes.size()) * (size + 2) * (size + 2)) side *= 2;
    std::vector<stbtt_packedchar> packed(codes.size());
    for (;; side *= 2) {
        a->width = a->height = side;
        // Each attempt starts from a cleared bitmap, since the side, and with it the row length,
        // has changed.
        a->alpha.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pc;
        // One pixel of padding separates neighbouring glyphs, so filtered sampling doesn't pick up
        // the next one.
        if (!stbtt_PackBegin(&pc, a->alpha.data(), side, side, 0, 1, nullptr))
            return nullptr;
        stbtt_PackSetOversampling(&pc, 1, 1);
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(size);
        range.array_of_unicode_codepoints = codes.data();
        range.num_chars = static_cast<int>(codes.size());
        range.chardata_for_range = packed.data();
        bool ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        // 4096 is the largest side tried; the loop ends there whatever the packer answered.
        if (ok || side >= 4096)
            break;
    }
    // The packer fills rows from the top: the rows below the last glyph are dropped (a square
    // of the next power of two is often well over half empty), in the copy here and on the GPU.
    int used = 1;
    for (const stbtt_packedchar& p : packed) used = std::max(used, static_cast<int>(p.y1) + 1);
    // Rounds up to a multiple of 4, so 301 rows become 304. The width must stay as it is: rows are
    // stored one after another, so shortening the buffer then removes only bottom rows.
    a->height = std::min(a->height, (used + 3) / 4 * 4);
    a->alpha.resize(static_cast<std::size_t>(a->width) * a->height);
    a->alpha.shrink_to_fit();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // Glyph boxes are kept in atlas pixels, so trimming the height doesn't disturb them;
        // layout divides by the final size.
        a->glyphs[static_cast<unsigned>(codes[i])] = {p.x0,   p.y0,       p.x1,    p.y1,   p.xoff,
                                                      p.yoff, p.xadvance, p.xoff2, p.yoff2};
    }
    const FontAtlas* out = a.get();
    atlases_[key] = std::move(a);
    return out;
}

float Fonts::measure(std::string_view utf8, float pixelSize, bool bold) {
    float w = 0;
    layout(utf8, pixelSize, bold, 0, 0, [&](const GlyphQuad&) {});
    const FontAtlas* a = atlas(pixelSize, bold);
    if (!a)
        return 0;
    // Adds unrounded advances, the same steps layout moves its pen by, so the width includes
    // spaces and replacement glyphs.
    for (unsigned c : decodeUtf8(utf8)) {
        auto g = a->glyphs.find(c);
        if (g == a->glyphs.end())
            g = a->glyphs.find(kReplacement);
        if (g != a->glyphs.end())
            w += g->second.xadvance;
    }
    return w;
}

void Fonts::layout(std::string_view utf8, float pixelSize, bool bold, float x, float baseline,
                   const std::function<void(const GlyphQuad&)>& out) {
    const FontAtlas* a = atlas(pixelSize, bold);
    if (!a)
        return;
    float iw = 1.0f / static_cast<float>(a->width), ih = 1.0f / static_cast<float>(a->height);
    for (unsigned c : decodeUtf8(utf8)) {
        auto g = a->glyphs.find(c);
        if (g == a->glyphs.end())
            g = a->glyphs.find(kReplacement);
        if (g == a->glyphs.end())
            continue;
        const FontAtlas::Glyph& gl = g->second;
        // Whole pixels, so glyphs stay crisp.
        float px = std::floor(x + 0.5f);
        // Only the drawn position is rounded; the pen keeps its fraction so errors don't add up.
        // From x = 10.4 with advances of 7.3, glyphs land at 10, 18 and 25.
        GlyphQuad q{px + gl.xoff, baseline + gl.yoff, px + gl.xoff2, baseline + gl.yoff2,
                    gl.x0 * iw,   gl.y0 * ih,         gl.x1 * iw,    gl.y1 * ih};
        // A glyph without area, such as a space, emits no quad but still moves the pen.
        if (gl.x1 > gl.x0)
            out(q);
        x += gl.xadvance;
    }
}

std::vector<unsigned> decodeUtf8(std::string_view s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // can't start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string, which keeps the reads below in
        // bounds.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For E2 82 AC that is 2, then 2 * 64 + 2 = 130, then
        // 130 * 64 + 44 = 8364, which is U+20AC.
        unsigned c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80)
                ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Skips just the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace wattle
