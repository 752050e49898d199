#pragma once
// The interface's draw list turned into draw calls, without any graphics calls: each command goes
// to the small program of its kind (a flat rectangle, a rounded or outlined one, a ring, text from
// one font atlas) and joins the latest batch of the same program and atlas when nothing drawn
// since overlaps it, so the picture is the same as drawing the list in order. Commands that would
// leave no mark (fully transparent) are dropped.
#include <vector>

#include "engine/ui/DrawList.h"

namespace wattle {

struct FontAtlas;
class Fonts;

// Solid: a rectangle on whole pixels, every pixel of it covered (a software rasteriser runs even
// the flat program's edge sums at many times the cost of a plain colour).
enum class UiProgram { Flat, Rounded, Ring, Text, Solid };

struct UiVertex {
    float x, y;    // pixels
    float lx, ly;  // position inside the shape, pixels from its top left
    float w, h;    // the shape's size
    float r, g, b, a;
    float or_, og, ob, oa;  // outline colour
    float p0, p1, p2, p3;   // Rounded: radius, outline; Ring: fraction, thickness
    float u, v;
};

struct UiBatch {
    UiProgram program = UiProgram::Flat;
    const FontAtlas* atlas = nullptr;  // Text only
    std::vector<UiVertex> vertices;    // triangles
    std::vector<ScreenRect> covers;    // what each of its commands may touch, pixels
};

// The batches for `list`, in drawing order (text needs the fonts loaded; without them it is
// skipped).
std::vector<UiBatch> buildUiBatches(const DrawList& list, Fonts& fonts);

// A last rectangle of one colour over the whole `width` x `height` window (a fade or a flash),
// taken out of `batches` and mixed into the colours of everything drawn before it instead. It is
// returned, its alpha the amount, for the 3D picture under the interface to take the same way:
// blending is linear, so the picture comes out as with the rectangle blended over it all, without
// a window's worth of blended pixels. Alpha 0: none (the batches are left as they were).
Color takeScreenWash(std::vector<UiBatch>& batches, int width, int height);

}  // namespace wattle
