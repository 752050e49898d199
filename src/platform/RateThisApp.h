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

class DesktopRateThisApp : public RateThisApp {
public:
    void requestReview() override;
};

// A browser page cannot show the store's prompt, and a tab opened unasked at every title is what
// browsers block (and players hate): it logs the store page's address instead.
class BrowserRateThisApp : public RateThisApp {
public:
    void requestReview() override;
    static constexpr const char* kStorePage =
        "https://play.google.com/store/apps/details?id=org.wattle.game";
};

}  // namespace wattle
