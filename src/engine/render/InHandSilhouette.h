#pragma once
// Where the objects in hand (the weapon and the arms below the drawing camera) cover the picture,
// through the in-hand view exactly as that pass draws them: their triangles rasterised on the CPU
// into a grid of square cells. The interface measures its controls against it, so that none is
// laid over the weapon a player is looking at.
#include <cstdint>
#include <vector>

namespace wattle {

class World;

struct InHandSilhouette {
    float cell = 0;  // pixels a cell is across
    int columns = 0, rows = 0;
    std::vector<std::uint8_t> covered;  // row by row, 1 where a triangle covers the cell's centre

    bool at(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows &&
               covered[static_cast<std::size_t>(row * columns + column)] != 0;
    }
    // Covered cells whose centres lie inside the rectangle (pixels) or, `round`, inside the
    // ellipse within it.
    int coveredIn(float x, float y, float w, float h, bool round = false) const;
    int coveredCount() const;
};

// The silhouette over a picture of width x height pixels, from the first active camera; empty
// (no cells covered) without a camera or anything in hand.
InHandSilhouette inHandSilhouette(World& world, int width, int height, float cell);

}  // namespace wattle
