#include "platform/TextEntry.h"

#include <utility>

namespace wattle {

namespace {
TextEntryHandlers& handlers() {
    static TextEntryHandlers h;
    return h;
}
}  // namespace

void setTextEntryHandlers(TextEntryHandlers h) {
    handlers() = std::move(h);
}

const TextEntryHandlers& textEntryHandlers() {
    return handlers();
}

}  // namespace wattle
