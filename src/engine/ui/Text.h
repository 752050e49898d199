#pragma once
// A basic text label: one string in one colour and size.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 24;  // pixels at the reference screen height

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace wattle
