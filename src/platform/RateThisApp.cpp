/*
 * Picks the review service and supplies two that only log. A replacement from setInstance wins
 * over the fallback, which is chosen at compile time and built on the first instance() call, even
 * while a replacement is set.
 */
#include "platform/RateThisApp.h"

#include <string>

#include "engine/core/Log.h"

namespace wattle {

namespace {
RateThisApp* g_instance = nullptr;
}

RateThisApp& RateThisApp::instance() {
#ifdef __EMSCRIPTEN__
    static BrowserRateThisApp fallback;
#else
    static DesktopRateThisApp fallback;
#endif
    return g_instance ? *g_instance : fallback;
}

void RateThisApp::setInstance(RateThisApp* service) {
    g_instance = service;
}

void DesktopRateThisApp::requestReview() {
    Log::line("Review prompt: no app store on this platform, nothing asked");
}

void BrowserRateThisApp::requestReview() {
    Log::line(
        std::string("Review prompt: no store prompt in a browser page; the store's page is ") +
        kStorePage);
}

}  // namespace wattle
