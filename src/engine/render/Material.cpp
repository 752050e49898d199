/*
 * Turns a material name into its enum value by its place in a fixed list.
 */
#include "engine/render/Material.h"

#include <cctype>

namespace wattle {

const std::vector<std::string_view>& materialNames() {
    // The order must match MaterialKind, as the index is cast to it. Blade comes after these
    // seven, so no name reaches it.
    static const std::vector<std::string_view> names{"plain", "grass",    "dirt", "wood",
                                                     "stone", "feathers", "metal"};
    return names;
}

bool materialByName(std::string_view name, MaterialKind& out) {
    const auto& names = materialNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() != name.size())
            continue;
        bool same = true;
        // Only the given name is lowered, so the listed ones must be lower case.
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) == names[i][k];
        if (same) {
            out = static_cast<MaterialKind>(i);
            return true;
        }
    }
    return false;
}

}  // namespace wattle
