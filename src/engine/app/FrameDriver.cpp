/*
 * Keeps the registered maker in a function-local static, ready whenever another file's static
 * initialiser registers; without a maker, callers get null.
 */
#include "engine/app/FrameDriver.h"

namespace wattle {

namespace {
FrameDriverMaker& maker() {
    static FrameDriverMaker m = nullptr;
    return m;
}
}  // namespace

bool registerFrameDriverMaker(FrameDriverMaker m) {
    maker() = m;
    return true;
}

std::unique_ptr<FrameDriver> makeFrameDriver(World& world, const FrameDriverRequest& request) {
    return maker() ? maker()(world, request) : nullptr;
}

}  // namespace wattle
