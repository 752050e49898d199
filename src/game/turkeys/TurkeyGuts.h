#pragma once
// A piece of turkey gore: flung and spun by its own rigid body when spawned, gone 3.5 s later.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class TurkeyGuts : public Component {
public:
    static void describe(TypeBuilder<TurkeyGuts>& t);

protected:
    void onCreate() override;
};

}  // namespace wattle
