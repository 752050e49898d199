/*
 * Registers the widget's colour and corner radius as named fields.
 */
#include "engine/ui/Image.h"

namespace wattle {

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color);
    t.field("cornerRadius", &Image::cornerRadius);
}

WATTLE_COMPONENT(Image);

}  // namespace wattle
