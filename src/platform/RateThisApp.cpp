#include "platform/RateThisApp.h"

#include "engine/core/Log.h"

namespace wattle {

namespace {
RateThisApp* g_instance = nullptr;
}

RateThisApp& RateThisApp::instance() {
    static DesktopRateThisApp desktop;
    return g_instance ? *g_instance : desktop;
}

void RateThisApp::setInstance(RateThisApp* service) {
    g_instance = service;
}

void DesktopRateThisApp::requestReview() {
    Log::line("Review prompt: no app store on this platform, nothing asked");
}

}  // namespace wattle
