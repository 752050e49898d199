#pragma once
// The platform's rate-this-app service. The store's own rules decide whether a review prompt
// shows; the game only asks. A desktop has no store, so it asks nothing and logs one line.
namespace wattle {

class RateThisApp {
public:
    virtual ~RateThisApp() = default;
    virtual void requestReview() = 0;

    static RateThisApp& instance();
    static void setInstance(RateThisApp* service);  // not owned; nullptr: the desktop one
};

// The platform's own (desktop/ or web/), used unless another is put in place.
RateThisApp& platformRateThisApp();

}  // namespace wattle
