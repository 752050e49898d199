/*
 * Resolves each bound call from names to a component on its target and runs it at once, moving on
 * to the next call when one can't be resolved.
 */
#include "engine/ui/EventInvoke.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

int invokeEvent(const EventBinding& binding, std::string_view source) {
    int ran = 0;
    // A copy: an operation may rebind the event it was called from.
    const EventBinding calls = binding;
    for (const EventCall& call : calls) {
        std::string what = std::string(source) + ": " + call.component + "." + call.operation;
        // Resolved only when its turn comes, because an earlier operation in the same list may
        // have removed the target.
        SceneObject* target = call.target.get();
        if (!target) {
            logWarning(what + " not run: its target object is gone");
            continue;
        }
        const ComponentType* type = TypeRegistry::instance().find(call.component);
        // Stays null for an unknown class as well as an unknown operation, so one warning covers
        // both.
        const std::function<void(Component&)>* op =
            type ? type->operation(call.operation) : nullptr;
        if (!op) {
            logWarning(what + " not run: no such operation");
            continue;
        }
        Component* receiver = nullptr;
        // Compares type descriptors by address; with several matching components, the first
        // receives the call.
        for (auto& c : target->components())
            if (&c->type() == type) {
                receiver = c.get();
                break;
            }
        if (!receiver) {
            logWarning(what + " not run: object \"" + target->name() + "\" has no " +
                       call.component);
            continue;
        }
        (*op)(*receiver);
        ++ran;
    }
    return ran;
}

}  // namespace wattle
