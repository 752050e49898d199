#include "engine/ui/Image.h"

namespace wattle {

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color);
}

WATTLE_COMPONENT(Image);

}  // namespace wattle
