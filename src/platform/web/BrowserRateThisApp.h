#pragma once
#include "platform/RateThisApp.h"

namespace wattle {

// A browser page cannot show the store's prompt, and a tab opened unasked at every title is what
// browsers block (and players hate): it logs the store page's address instead.
class BrowserRateThisApp : public RateThisApp {
public:
    void requestReview() override;
    static constexpr const char* kStorePage =
        "https://play.google.com/store/apps/details?id=org.wattle.game";
};

}  // namespace wattle
