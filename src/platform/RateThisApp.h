#pragma once
// The platform's rate-this-app service. The store's own rules decide whether a review prompt
// shows; the game only asks. A desktop has no store, so it asks nothing and logs one line.
#include <memory>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class RateThisApp : public WorldService {
public:
    virtual ~RateThisApp() = default;
    virtual void requestReview() = 0;

    // The world's: the platform's own unless another was put in place (World::setService).
    static RateThisApp& of(World& world);
};

// The platform's own (desktop/ or web/).
std::unique_ptr<RateThisApp> platformRateThisApp();

}  // namespace wattle
