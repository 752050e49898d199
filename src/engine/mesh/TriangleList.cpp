#include "engine/mesh/TriangleList.h"

#include <string>

namespace wattle {

Result<> checkTriangleList(const std::vector<int>& triangles, std::size_t vertexCount) {
    if (triangles.size() % 3 != 0)
        return fail("triangles has " + std::to_string(triangles.size()) +
                    " entries, not a multiple of 3");
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertexCount))
            return fail("triangles[" + std::to_string(i) + "] is " + std::to_string(triangles[i]) +
                        ", but there are " + std::to_string(vertexCount) + " vertices");
    return {};
}

void addFaceNormals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                    std::vector<Vec3>& normals) {
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        Vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]],
             c = vertices[triangles[i + 2]];
        Vec3 n = cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[triangles[i + k]] += n;
    }
}

}  // namespace wattle
