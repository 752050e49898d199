#include "platform/AddressOpener.h"

namespace wattle {

// A page opens addresses in a new tab of its browser: there is always a handler.
Result<> systemCanOpen() {
    return {};
}

std::string systemAddressOf(const std::string& address) {
    return browserAddressOf(address);
}

}  // namespace wattle
