#include "engine/render/Primitive.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/Primitives.h"
#include "engine/render/Material.h"

namespace wattle {

bool Primitive::knownShape(const std::string& s) {
    for (std::string_view name : primitives::names()) {
        if (name.size() != s.size())
            continue;
        bool same = true;
        // Only `s` is lowered, so "Box" finds "box" as long as the listed names are lower case.
        // The cast matters because tolower() is undefined for negative chars.
        for (std::size_t i = 0; i < s.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(s[i])) == name[i];
        if (same)
            return true;
    }
    return false;
}

void Primitive::onCreate() {
    std::string path = objectPath(object());
    MaterialKind kind{};
    if (!materialByName(material, kind)) {
        std::string names;
        for (std::string_view name : materialNames())
            names += (names.empty() ? "" : ", ") + std::string(name);
        logWarning("object \"" + path + "\": Primitive material \"" + material +
                   "\" is not one of " + names + "; drawn plain");
        material = "plain";
    }
    // The material is dealt with first, so this return does not skip it. A known shape keeps the
    // case it was written in.
    if (knownShape(shape))
        return;
    std::string known;
    for (std::string_view name : primitives::names())
        known += (known.empty() ? "" : ", ") + std::string(name);
    logWarning("object \"" + path + "\": Primitive shape \"" + shape + "\" is not one of " + known +
               "; drawn as a box");
    shape = "box";
}

bool Primitive::drawnAtLevel(int level) const {
    if (levels.empty())
        return true;
    for (int l : levels)
        if (l == level)
            return true;
    return false;
}

void Primitive::describe(TypeBuilder<Primitive>& t) {
    t.field("shape", &Primitive::shape)
        .field("size", &Primitive::size)
        .field("color", &Primitive::color)
        .field("material", &Primitive::material)
        .field("emission", &Primitive::emission)
        .field("levels", &Primitive::levels);
}

WATTLE_COMPONENT(Primitive);

}  // namespace wattle
