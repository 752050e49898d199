/*
 * Keeps a list of start callbacks and calls each in the order added.
 */
#include "engine/app/StartHooks.h"

#include <string>
#include <vector>

namespace wattle {

namespace {
struct Entry {
    std::string name;
    StartHook hook;
};
std::vector<Entry>& entries() {
    // Made on first use, so static initialisers in other source files can register before main, in
    // any link order.
    static std::vector<Entry> e;
    return e;
}
}  // namespace

bool registerStartHook(const char* name, StartHook hook) {
    entries().push_back({name, hook});
    return true;
}

void runStartHooks(World& world) {
    for (auto& e : entries()) e.hook(world);
}

}  // namespace wattle
