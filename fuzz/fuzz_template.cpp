// Template files: any bytes either load as a template, which is then copied into the scene and
// runs some frames, or fail with a ContentError naming the file; no other exception, crash or
// sanitizer report.
#include "ContentRoot.h"

using namespace wattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::asText(data, size);
    fuzz::writeFile(fuzz::contentRoot() / "templates" / "FuzzTemplate.json", text);
    auto world = fuzz::freshWorld();
    try {
        SceneObject& root = world->scenes().templateByName("FuzzTemplate");
        world->copy(root, Vec3{0, 0, 0}, Quat::identity());
        fuzz::runFrames(*world);
    } catch (const ContentError& e) {
        if (e.file().find("templates") == std::string::npos)
            fuzz::broken("a template error names no template file");
        if (world->scenes().templateLoaded("FuzzTemplate"))
            fuzz::broken("a template that failed to load stays cached");
    }
    world.reset();
    return 0;
}
