#pragma once
// Pictures of the frame as PNG files.
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace wattle {

// Writes `rgba` (width x height pixels, four bytes each, top row first) as a PNG, through the
// safe write of a file the player names: never over one of the game's own files, a FIFO or a
// device, and never through a link planted at the path.
Result<> writePng(const std::string& path, int width, int height,
                  const std::vector<unsigned char>& rgba);

}  // namespace wattle
