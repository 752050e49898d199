#include "platform/FrameLoop.h"

#include <emscripten.h>

#include <string>
#include <utility>

namespace wattle {

namespace {
PageReaders g_readers;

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

bool framesFromBrowser() {
    return true;
}

void runFrameLoop(std::function<bool()> frame, std::function<void()> stopped) {
    auto* loop = new BrowserLoop{std::move(frame), std::move(stopped)};
    // 0 frames a second: the browser's own rate (requestAnimationFrame); true: do not return.
    emscripten_set_main_loop_arg(browserFrame, loop, 0, true);
}

void setPageReaders(PageReaders readers) {
    g_readers = std::move(readers);
}

// A page's console is the developer's view of the log (and what the browser tests read), never
// a player's terminal, though the runtime calls it one.
bool standardErrorIsTerminal() {
    return false;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wattle_dump() {
    static std::string text;
    text = g_readers.dump ? g_readers.dump() : std::string("null");
    return text.c_str();
}

// Where the interface last laid out the object at `path`, in drawable pixels: the page's tests
// tap widgets where the player sees them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wattle_rect(const char* path) {
    static std::string text;
    text = g_readers.rect ? g_readers.rect(path) : std::string("null");
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wattle_page_state() {
    static std::string text;
    text = g_readers.state ? g_readers.state() : std::string("null");
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wattle_layout() {
    static std::string text;
    text = g_readers.layout ? g_readers.layout() : std::string("null");
    return text.c_str();
}

}  // namespace wattle
