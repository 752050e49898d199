#pragma once
// A graphics context the platform may take away and give back: a browser does so when the app
// goes to the background or memory runs short, and then every GL object is gone at once. Who
// holds GL objects listens here: on a loss it lets them go (deleting them then is harmless), on
// the return it makes them again from their sources.
#include <functional>

namespace wattle {

class GraphicsContextEvents {
public:
    // Returns the id to stop listening with.
    static int listen(std::function<void()> lost, std::function<void()> restored);
    static void stopListening(int id);
    // The platform's reports; each reaches every listener in the order they came.
    static void reportLost();
    static void reportRestored();
    // Lost and not given back yet.
    static bool lost();
};

}  // namespace wattle
