#include "platform/web/BrowserRateThisApp.h"

#include <string>

#include "engine/core/Log.h"

namespace wattle {

void BrowserRateThisApp::requestReview() {
    Log::line(
        std::string("Review prompt: no store prompt in a browser page; the store's page is ") +
        kStorePage);
}

RateThisApp& platformRateThisApp() {
    static BrowserRateThisApp service;
    return service;
}

}  // namespace wattle
