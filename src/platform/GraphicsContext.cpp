#include "platform/GraphicsContext.h"

#include <map>

namespace wattle {

namespace {
struct Listener {
    std::function<void()> lost, restored;
};
struct Listeners {
    std::map<int, Listener> byId;  // by id: in the order they came
    int next = 1;
    bool lost = false;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}
}  // namespace

int GraphicsContextEvents::listen(std::function<void()> lost, std::function<void()> restored) {
    Listeners& l = listeners();
    l.byId[l.next] = {std::move(lost), std::move(restored)};
    return l.next++;
}

void GraphicsContextEvents::stopListening(int id) {
    listeners().byId.erase(id);
}

void GraphicsContextEvents::reportLost() {
    Listeners& l = listeners();
    if (l.lost)
        return;
    l.lost = true;
    // A copy: a listener may stop listening, or start, from its call.
    std::map<int, Listener> now = l.byId;
    for (auto& [id, listener] : now)
        if (listener.lost && l.byId.count(id))
            listener.lost();
}

void GraphicsContextEvents::reportRestored() {
    Listeners& l = listeners();
    if (!l.lost)
        return;
    l.lost = false;
    // A copy: a listener may stop listening, or start, from its call.
    std::map<int, Listener> now = l.byId;
    for (auto& [id, listener] : now)
        if (listener.restored && l.byId.count(id))
            listener.restored();
}

bool GraphicsContextEvents::lost() {
    return listeners().lost;
}

}  // namespace wattle
