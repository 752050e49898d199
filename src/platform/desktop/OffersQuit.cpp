#include "platform/AppExit.h"

namespace wattle {

bool platformOffersQuit() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return false;  // the system closes the game
#else
    return true;
#endif
}

}  // namespace wattle
