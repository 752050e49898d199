#pragma once
// A rich-text label: the text may carry inline markup (<b>, <i>, <color=#rrggbb>, <size=N>),
// which the renderer interprets.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RichText : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 24;  // pixels at the reference screen height

    static void describe(TypeBuilder<RichText>& t);
};

}  // namespace wattle
