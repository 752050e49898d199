#include "platform/desktop/DesktopRateThisApp.h"

#include "engine/core/Log.h"

namespace wattle {

void DesktopRateThisApp::requestReview() {
    Log::line("Review prompt: no app store on this platform, nothing asked");
}

RateThisApp& platformRateThisApp() {
    static DesktopRateThisApp service;
    return service;
}

}  // namespace wattle
