/*
 * Collects service installers in one program-wide list and runs them on a world from the lowest
 * order to the highest.
 */
#include "engine/core/ServiceRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace wattle {

namespace {
struct Entry {
    int order;
    std::string name;
    ServiceInstaller installer;
};
std::vector<Entry>& entries() {
    // Built on first use, so registrations made during static initialization already find a list.
    static std::vector<Entry> e;
    return e;
}
}  // namespace

bool registerServiceInstaller(int order, const char* name, ServiceInstaller installer) {
    entries().push_back({order, name, installer});
    return true;
}

void installServices(World& world, const ServiceContext& context) {
    auto list = entries();
    // Stable, so installers of equal order run as registered.
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (auto& e : list) e.installer(world, context);
}

}  // namespace wattle
