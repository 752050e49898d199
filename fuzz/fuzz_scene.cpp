// Scene files: any bytes either load as the active scene, which then runs some frames, or fail
// with a ContentError naming the file; no other exception, crash or sanitizer report. A failed
// load leaves no objects behind.
#include "ContentRoot.h"

using namespace wattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::asText(data, size);
    fuzz::writeFile(fuzz::contentRoot() / "scenes" / "Fuzz.json", text);
    auto world = fuzz::freshWorld();
    try {
        world->scenes().loadNow("Fuzz");
        fuzz::runFrames(*world);
    } catch (const ContentError& e) {
        if (e.file().find("Fuzz.json") == std::string::npos &&
            e.file().find("templates") == std::string::npos)
            fuzz::broken("a scene error names neither the scene nor a template file");
        if (world->scenes().activeScene() == "Fuzz")
            fuzz::broken("a scene that failed to load became the active one");
    }
    world.reset();
    return 0;
}
