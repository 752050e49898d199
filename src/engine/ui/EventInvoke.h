#pragma once
// Runs the operations an interface event is bound to, in the order they were authored.
#include <string_view>

#include "engine/core/ObjectRef.h"

namespace wattle {

// For each call: finds the first component of the named class on the target and runs its
// registered operation. A call whose target is gone, or whose class or operation is unknown, is
// skipped with one log line naming `source` (the widget raising the event). Returns how many
// operations ran.
int invokeEvent(const EventBinding& binding, std::string_view source);

}  // namespace wattle
