#pragma once
// Keeps its object (with the rest of its tree) through every later scene load.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class SetDontDestroyOnLoad : public Component {
public:
    static void describe(TypeBuilder<SetDontDestroyOnLoad>& t);

protected:
    void onStart() override;
};

}  // namespace wattle
