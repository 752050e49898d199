#include "platform/web/BrowserRateThisApp.h"

#include <string>

#include "engine/core/Log.h"

namespace wattle {

void BrowserRateThisApp::requestReview() {
    Log::line(
        std::string("Review prompt: no store prompt in a browser page; the store's page is ") +
        kStorePage);
}

std::unique_ptr<RateThisApp> platformRateThisApp() {
    return std::make_unique<BrowserRateThisApp>();
}

}  // namespace wattle
