#include "platform/AddressOpener.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>

#include <cstdlib>
#endif

namespace wattle {

// On a Linux desktop SDL hands the address to xdg-open from a child process and reports success
// whether or not that program exists, so its absence is looked for here.
Result<> systemCanOpen() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t colon = dirs.find(':', from);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string dir = dirs.substr(from, colon - from);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0)
            return {};
        from = colon + 1;
    }
    return fail("no xdg-open on this system");
#else
    return {};
#endif
}

std::string systemAddressOf(const std::string& address) {
    return address;
}

}  // namespace wattle
