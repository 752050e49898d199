// Draws the program's icon at one size and writes it as a PNG: a bronze turkey with its fanned
// tail and red wattle on a warm round badge. Built and run at build time for each hicolor size.
//   wattle_make_icon SIZE OUT.png
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Coverage of a shape at a point of the unit square (0..1, y down); the shapes are tested at
// several points per pixel, which smooths their edges.
bool inEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

Rgba shade(float x, float y) {
    const float pi = 3.14159265f;
    Rgba c{0, 0, 0, 0};
    auto over = [&](Rgba s) { c = s; };
    if (inEllipse(x, y, 0.5f, 0.5f, 0.48f, 0.48f))
        over({1.0f, 0.55f, 0.1f, 1});  // badge, the menus' accent colour
    // Tail fan: bands of a half circle behind the body.
    float tx = x - 0.5f, ty = y - 0.58f;
    float radius = std::sqrt(tx * tx + ty * ty);
    if (ty < 0.05f && radius < 0.36f && radius > 0.05f) {
        float angle = std::atan2(-ty, tx);  // 0..pi over the top
        int feather = static_cast<int>(angle / (pi / 8));
        bool cream = radius > 0.3f;
        over(cream ? Rgba{0.95f, 0.88f, 0.7f, 1}
                   : (feather % 2 ? Rgba{0.45f, 0.28f, 0.13f, 1} : Rgba{0.55f, 0.35f, 0.17f, 1}));
    }
    if (inEllipse(x, y, 0.5f, 0.62f, 0.17f, 0.15f))
        over({0.35f, 0.22f, 0.12f, 1});  // body
    if (std::fabs(x - 0.6f) < 0.03f && y > 0.38f && y < 0.58f)
        over({0.55f, 0.65f, 0.8f, 1});  // neck
    if (inEllipse(x, y, 0.62f, 0.36f, 0.06f, 0.06f))
        over({0.55f, 0.65f, 0.8f, 1});  // head
    if (inEllipse(x, y, 0.66f, 0.43f, 0.022f, 0.05f))
        over({0.85f, 0.1f, 0.1f, 1});  // wattle
    if (x > 0.67f && x < 0.73f && std::fabs(y - 0.36f) < (0.73f - x) * 0.4f)
        over({0.95f, 0.75f, 0.15f, 1});  // beak
    if (inEllipse(x, y, 0.625f, 0.345f, 0.012f, 0.012f))
        over({0, 0, 0, 1});  // eye
    for (float lx : {0.46f, 0.54f})
        if (std::fabs(x - lx) < 0.015f && y > 0.74f && y < 0.86f)
            over({0.9f, 0.6f, 0.2f, 1});  // legs
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "%s: size %s is not between 8 and 1024\n", argv[0], argv[1]);
        return 2;
    }
    constexpr int kSamples = 4;  // per axis, per pixel
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Rgba c = shade((px + (sx + 0.5f) / kSamples) / size,
                                   (py + (sy + 0.5f) / kSamples) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            // Colour un-premultiplied, so partly covered edge pixels keep their hue.
            out[0] = static_cast<unsigned char>(a > 0 ? 255 * r / a : 0);
            out[1] = static_cast<unsigned char>(a > 0 ? 255 * g / a : 0);
            out[2] = static_cast<unsigned char>(a > 0 ? 255 * b / a : 0);
            out[3] = static_cast<unsigned char>(255 * a / (kSamples * kSamples));
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
