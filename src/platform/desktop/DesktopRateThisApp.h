#pragma once
#include "platform/RateThisApp.h"

namespace wattle {

// A desktop has no store: it asks nothing and logs one line.
class DesktopRateThisApp : public RateThisApp {
public:
    void requestReview() override;
};

}  // namespace wattle
