#include "platform/WindowMode.h"

namespace wattle {

// The window goes full screen itself.
bool platformSetsFullscreen(bool) {
    return false;
}

}  // namespace wattle
