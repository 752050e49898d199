/*
 * Registers each listed kind as a component and as a state dump reader during static
 * initialisation.
 */
#include "game/turkeys/TurkeyKinds.h"

namespace wattle {

namespace {
template <class T>
std::optional<turkey::Report> report(SceneObject& o) {
    T* t = o.get<T>();
    // Empty when the object carries another kind, which lets the dump try its next reader.
    if (!t)
        return std::nullopt;
    return turkey::Report{
        T::kind().dumpName, t->health(),
        turkey::stateName(t->isDying(), t->isAttacking(), t->isChasing(), t->idleStartLeft() > 0)};
}

bool registerTurkeys() {
    TurkeyKinds::each([]<class T>() {
        registerComponent<T>(T::kind().component);
        turkey::registerKind(report<T>);
    });
    return true;
}

const bool registered = registerTurkeys();
}  // namespace

}  // namespace wattle
