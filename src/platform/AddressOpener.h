#pragma once
// Opens an address in the system's handler (the browser or the app store) without a shell. Only
// web and store addresses are opened; anything else is refused with a log line, so a setting
// can never make the game open a local program or file.
#include <string>

#include "engine/core/Result.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class AddressOpener : public WorldService {
public:
    virtual ~AddressOpener() = default;
    // Returns whether the address was handed on.
    virtual bool open(const std::string& address) = 0;

    // The world's opener. A program with a window installs the system one; headless runs and
    // tests keep the one that only logs.
    static AddressOpener& of(World& world);
};

// Whether an address may be opened: http, https or the store's market scheme, with no control
// characters.
bool addressMayBeOpened(const std::string& address);

// The address a browser opens for `address`: a store address (market://details?id=...,
// market://search?q=...) becomes the store's web page; any other is itself.
std::string browserAddressOf(const std::string& address);

// The platform's own (desktop/ or web/): whether the system has a handler to open addresses
// with (failing with why not), and the address the handler is given for `address`.
Result<> systemCanOpen();
std::string systemAddressOf(const std::string& address);

// Hands the address to SDL_OpenURL (in a browser page: a new tab, store addresses as web pages),
// which starts the desktop's handler directly (no shell).
class SystemAddressOpener : public AddressOpener {
public:
    bool open(const std::string& address) override;
};

// Logs the address it would open and opens nothing (headless runs).
class LoggingAddressOpener : public AddressOpener {
public:
    bool open(const std::string& address) override;
};

}  // namespace wattle
