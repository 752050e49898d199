#include "platform/FrameLoop.h"

#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace wattle {

bool framesFromBrowser() {
    return false;
}

void runFrameLoop(std::function<bool()> frame, std::function<void()> stopped) {
    while (frame()) {
    }
    stopped();
}

void setPageReaders(PageReaders) {}  // no page to read them

bool standardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(2);
#else
    return isatty(2);
#endif
}

}  // namespace wattle
