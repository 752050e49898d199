#include "platform/AppExit.h"

namespace wattle {

// The browser's tab closes the game; a Quit of its own would leave a blank page.
bool platformOffersQuit() {
    return false;
}

}  // namespace wattle
