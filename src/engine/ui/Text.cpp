/*
 * Registers the plain label's string, colour and size by name.
 */
#include "engine/ui/Text.h"

namespace wattle {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

WATTLE_COMPONENT(Text);

}  // namespace wattle
