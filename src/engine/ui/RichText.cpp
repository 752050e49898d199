/*
 * Registers the label's fields by name; the text's markup passes through untouched here.
 */
#include "engine/ui/RichText.h"

namespace wattle {

void RichText::describe(TypeBuilder<RichText>& t) {
    t.field("text", &RichText::text)
        .field("color", &RichText::color)
        .field("fontSize", &RichText::fontSize);
}

WATTLE_COMPONENT(RichText);

}  // namespace wattle
