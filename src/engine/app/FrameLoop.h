#pragma once
// Who calls the frames. A desktop program loops itself; a browser page must hand each frame back
// to the browser (its animation-frame callback), or nothing is drawn and no input arrives, and it
// may never block its only thread.
#include <functional>

namespace wattle {

class World;

// True in a browser page: frames come from the browser's callback and there are no threads.
bool framesFromBrowser();

// Runs `frame` until it returns false, then `stopped` once. On a desktop this is a plain loop
// that returns afterwards. In a browser it hands `frame` to the browser's animation-frame
// callback and does not return: the caller's stack stays as it is (its destructors never run),
// and the page lives on in the browser's event loop.
void runFrameLoop(std::function<bool()> frame, std::function<void()> stopped);

// Lets the page's script read the running game (a browser page only; elsewhere nothing):
// `Module.wattleDump()` returns the state dump as JSON text. Null: no game to read.
void exposeWorldToPage(World* world);

}  // namespace wattle
