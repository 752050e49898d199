#pragma once
// Pictures of the frame as PNG files.
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace wattle {

// Writes `rgba` (width x height pixels, four bytes each, top row first) as a PNG.
Result<> writePng(const std::string& path, int width, int height,
                  const std::vector<unsigned char>& rgba);

}  // namespace wattle
