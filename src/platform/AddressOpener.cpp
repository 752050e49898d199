#include "platform/AddressOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace wattle {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

AddressOpener& AddressOpener::of(World& world) {
    if (auto* s = world.service<AddressOpener>())
        return *s;
    return world.addService<AddressOpener>(std::make_unique<LoggingAddressOpener>());
}

bool addressMayBeOpened(const std::string& address) {
    // Unsigned, because where char is signed the bytes of UTF-8 letters would be negative and
    // count as control characters.
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7f)
            return false;
    return (startsWith(address, "https://") || startsWith(address, "http://") ||
            startsWith(address, "market://")) &&
           address.find("://") + 3 < address.size();
}

std::string browserAddressOf(const std::string& address) {
    constexpr const char* kStoreWeb = "https://play.google.com/store/";
    if (startsWith(address, "market://details"))
        return kStoreWeb + ("apps/" + address.substr(9));
    if (startsWith(address, "market://search"))
        return kStoreWeb + address.substr(9);
    return address;
}

bool SystemAddressOpener::open(const std::string& requested) {
    if (!addressMayBeOpened(requested)) {
        Log::warning("Not opening \"" + requested + "\": only web and store addresses are opened");
        return false;
    }
    if (Result<> handler = systemCanOpen(); !handler) {
        Log::warning("Cannot open " + requested + ": " + handler.error());
        return false;
    }
    std::string address = systemAddressOf(requested);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::warning("Cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool LoggingAddressOpener::open(const std::string& address) {
    if (!addressMayBeOpened(address)) {
        Log::warning("Not opening \"" + address + "\": only web and store addresses are opened");
        return false;
    }
    Log::line("Would open " + address);
    return true;
}

namespace {
// A program with a window opens addresses for real; a headless one only logs them.
const bool installed =
    registerServiceInstaller(5, "address opener", [](World& world, const ServiceContext& c) {
        if (!c.headless)
            world.setService<AddressOpener>(std::make_unique<SystemAddressOpener>());
    });
}  // namespace

}  // namespace wattle
