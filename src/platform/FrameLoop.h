#pragma once
// Who calls the frames. A desktop program loops itself; a browser page must hand each frame back
// to the browser (its animation-frame callback), or nothing is drawn and no input arrives, and it
// may never block its only thread. Each platform's folder has its own form (desktop/, web/).
#include <functional>
#include <string>

namespace wattle {

// True in a browser page: frames come from the browser's callback and there are no threads.
bool framesFromBrowser();

// Runs `frame` until it returns false, then `stopped` once. On a desktop this is a plain loop
// that returns afterwards. In a browser it hands `frame` to the browser's animation-frame
// callback and does not return: the caller's stack stays as it is (its destructors never run),
// and the page lives on in the browser's event loop.
void runFrameLoop(std::function<bool()> frame, std::function<void()> stopped);

// What the page's script may read of the running game (a browser page only; elsewhere they are
// kept and never asked): `Module.wattleDump()` gives the state dump as JSON text, and
// `Module.wattleRect(path)` where the interface last laid out an object, as JSON or "null".
// `Module.ccall('wattle_page_state')` is what the page around the game follows (app.js): the
// scene and whether time stands, as {"scene": name, "paused": flag}.
struct PageReaders {
    std::function<std::string()> dump;
    std::function<std::string(const char* path)> rect;
    std::function<std::string()> state;
    // `Module.wattleLayout()`: the interface as laid out, CSS pixels (the screen, every control
    // and text).
    std::function<std::string()> layout;
};
// Empty readers: no game to read (both answer "null").
void setPageReaders(PageReaders readers);

// Whether standard error is a terminal a player reads (a page's console never is).
bool standardErrorIsTerminal();

}  // namespace wattle
