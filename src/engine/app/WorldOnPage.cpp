#include "engine/app/WorldOnPage.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/app/InterfaceLayout.h"
#include "engine/console/StateDump.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "platform/FrameLoop.h"

namespace wattle {

void exposeWorldToPage(World* world) {
    if (!world) {
        setPageReaders({});
        return;
    }
    setPageReaders({
        .dump = [world] { return dumpState(*world).dump(); },
        .rect =
            [world](const char* path) {
                std::string text = "null";
                if (SceneObject* o = world->find(path))
                    if (std::optional<ScreenRect> r = Canvas::of(*world).rectOf(*o))
                        text = nlohmann::json{{"x", r->x}, {"y", r->y}, {"w", r->w}, {"h", r->h}}
                                   .dump();
                return text;
            },
        .state =
            [world] {
                return nlohmann::json{{"scene", world->scenes().activeScene()},
                                      {"paused", world->clock().timeScale() == 0}}
                    .dump();
            },
        .layout = [world] { return interfaceLayout(Canvas::of(*world), world).dump(); },
    });
}

}  // namespace wattle
