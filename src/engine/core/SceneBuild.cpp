// What a scene or template file built: its roots and local templates, stored until taken; and
// the shortened echo of a file's text that errors quote.
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace wattle {

SceneBuild::~SceneBuild() {
    World* w = World::currentOrNull();
    if (!w)
        return;
    for (auto* list : {&roots, &localTemplates})
        for (ObjectRef& r : *list)
            if (SceneObject* o = r.get(); o && o->stored())
                w->destroyStored(*o);
}

std::string cutEchoedText(std::string text) {
    // Bytes; the head says what went wrong, the tail keeps the end. Cuts fall between UTF-8
    // characters, never inside one.
    constexpr std::size_t kMax = 200, kHead = 150, kTail = 40;
    if (text.size() <= kMax)
        return text;
    auto boundary = [&](std::size_t at) {
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        return at;
    };
    std::size_t head = boundary(kHead), tail = boundary(text.size() - kTail);
    return text.substr(0, head) + "..." + text.substr(tail);
}

std::vector<SceneObject*> SceneBuild::takeRoots() {
    std::vector<SceneObject*> out;
    for (ObjectRef& r : roots)
        if (SceneObject* o = r.get())
            out.push_back(o);
    roots.clear();
    return out;
}

}  // namespace wattle
