#pragma once
// The weapon selection's card beside the turntable: the shown weapon's name, the level it is
// (or will be) unlocked at, and its numbers, one line each. The texts are authored, one entry per
// carousel position; the position and the unlock levels are the selection screen's own.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Text;

class WeaponCard : public Component {
public:
    std::vector<std::string> Names;  // one per carousel position
    // One per carousel position: the lines of numbers, separated by "|".
    std::vector<std::string> Numbers;
    ComponentRef<Text> NameText;
    ComponentRef<Text> UnlockedText;  // shown once the weapon can be taken
    ObjectRef NumberLines;            // its children's labels get the lines, top to bottom
    std::string UnlockedFormat = "Unlocked at level {0}";

    static void describe(TypeBuilder<WeaponCard>& t);

protected:
    void onFrame() override;
};

}  // namespace wattle
