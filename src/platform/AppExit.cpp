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

}  // namespace wattle
