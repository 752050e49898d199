#include "platform/AppExit.h"

namespace wattle {

// A browser's page has nothing to quit to: the player closes the tab or the app.
bool platformOffersQuit() {
    return false;
}

}  // namespace wattle
