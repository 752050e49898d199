#include "engine/app/FrameLoop.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/console/StateDump.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#endif

namespace wattle {

namespace {
World* g_pageWorld = nullptr;
}

void exposeWorldToPage(World* world) {
    g_pageWorld = world;
}

#ifndef __EMSCRIPTEN__

bool framesFromBrowser() {
    return false;
}

void runFrameLoop(std::function<bool()> frame, std::function<void()> stopped) {
    while (frame()) {
    }
    stopped();
}

#else

bool framesFromBrowser() {
    return true;
}

namespace {
struct BrowserLoop {
    std::function<bool()> frame;
    std::function<void()> stopped;
};

void browserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame())
        return;
    emscripten_cancel_main_loop();
    loop->stopped();
    delete loop;
}
}  // namespace

void runFrameLoop(std::function<bool()> frame, std::function<void()> stopped) {
    auto* loop = new BrowserLoop{std::move(frame), std::move(stopped)};
    // 0 frames a second: the browser's own rate (requestAnimationFrame); true: do not return.
    emscripten_set_main_loop_arg(browserFrame, loop, 0, true);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wattle_dump() {
    static std::string text;
    text = g_pageWorld ? dumpState(*g_pageWorld).dump() : std::string("null");
    return text.c_str();
}

// Where the interface last laid out the object at `path`, in drawable pixels, as JSON (null when
// it is not laid out): the page's tests tap widgets where the player sees them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wattle_rect(const char* path) {
    static std::string text;
    text = "null";
    if (SceneObject* o = g_pageWorld ? g_pageWorld->find(path) : nullptr)
        if (std::optional<ScreenRect> r = Canvas::of(*g_pageWorld).rectOf(*o))
            text = nlohmann::json{{"x", r->x}, {"y", r->y}, {"w", r->w}, {"h", r->h}}.dump();
    return text.c_str();
}

#endif

}  // namespace wattle
