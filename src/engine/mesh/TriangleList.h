#pragma once
// A triangle list as authored on a mesh component (`triangles`: three vertex indices a triangle),
// checked against its vertices, and the normals its faces give.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace wattle {

// A whole number of triangles, each index naming one of `vertexCount` vertices; the message names
// the field and the first bad entry.
Result<> checkTriangleList(const std::vector<int>& triangles, std::size_t vertexCount);

// Adds each face's area-weighted normal to its corners (a big face counts more than a sliver
// beside it); `normals` holds one (not yet normalised) a vertex. Only for a checked list.
void addFaceNormals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                    std::vector<Vec3>& normals);

}  // namespace wattle
