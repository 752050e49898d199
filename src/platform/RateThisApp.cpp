#include "platform/RateThisApp.h"

namespace wattle {

namespace {
RateThisApp* g_instance = nullptr;
}

RateThisApp& RateThisApp::instance() {
    return g_instance ? *g_instance : platformRateThisApp();
}

void RateThisApp::setInstance(RateThisApp* service) {
    g_instance = service;
}

}  // namespace wattle
