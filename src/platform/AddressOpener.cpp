/*
 * Passes an address through two gates, the scheme and character test and then the search for a
 * system handler, before SDL gets it. Callers reach an opener through instance(), which falls back
 * to the logging one until the service installer at the end sets another. Both openers apply the
 * same address test, so a headless run refuses what a windowed run refuses.
 */
#include "platform/AddressOpener.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>

#include <cstdlib>
#endif

#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"

namespace wattle {

namespace {
AddressOpener* g_instance = nullptr;

// Created on first use, so it is ready even for a call made during static initialisation.
LoggingAddressOpener& logging() {
    static LoggingAddressOpener opener;
    return opener;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// On a Linux desktop SDL hands the address to xdg-open from a child process and reports success
// whether or not that program exists, so its absence is looked for here.
bool systemCanOpen(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // For "/usr/bin:/bin" (13 characters) the colon at 8 ends the first entry, the second runs
    // from 9 to the end, and from = 14 stops the loop. An unset PATH gives one empty entry, which
    // is skipped.
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t colon = dirs.find(':', from);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string dir = dirs.substr(from, colon - from);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0)
            return true;
        from = colon + 1;
    }
    why = "no xdg-open on this system";
    return false;
#else
    (void)why;
    return true;
#endif
}
}  // namespace

AddressOpener& AddressOpener::instance() {
    return g_instance ? *g_instance : logging();
}

void AddressOpener::setInstance(AddressOpener* opener) {
    g_instance = opener;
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

bool SystemAddressOpener::open(const std::string& address) {
    if (!addressMayBeOpened(address)) {
        Log::warning("Not opening \"" + address + "\": only web and store addresses are opened");
        return false;
    }
    if (std::string why; !systemCanOpen(why)) {
        Log::warning("Cannot open " + address + ": " + why);
        return false;
    }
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
    registerServiceInstaller(5, "address opener", [](World&, const ServiceContext& c) {
        // setInstance keeps just the pointer, so the object must outlive this call.
        static SystemAddressOpener system;
        AddressOpener::setInstance(c.headless ? nullptr : &system);
    });
}  // namespace

}  // namespace wattle
