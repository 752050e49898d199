#include "engine/ui/ForScreen.h"

namespace wattle {

void ForScreen::describe(TypeBuilder<ForScreen>& t) {
    t.field("touch", &ForScreen::touch);
}

WATTLE_COMPONENT(ForScreen);

}  // namespace wattle
