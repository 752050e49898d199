#include "platform/AppExit.h"

namespace wattle {

namespace {
bool g_requested = false;
}

void requestAppExit() {
    g_requested = true;
}

bool takeAppExitRequest() {
    bool was = g_requested;
    g_requested = false;
    return was;
}

bool platformOffersQuit() {
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    return false;  // the system (or the browser's tab) closes the game
#else
    return true;
#endif
}

}  // namespace wattle
