#include "platform/desktop/DesktopRateThisApp.h"

#include "engine/core/Log.h"

namespace wattle {

void DesktopRateThisApp::requestReview() {
    Log::line("Review prompt: no app store on this platform, nothing asked");
}

std::unique_ptr<RateThisApp> platformRateThisApp() {
    return std::make_unique<DesktopRateThisApp>();
}

}  // namespace wattle
