#include "platform/Motion.h"

#include <emscripten.h>

namespace wattle {

// The page's side is motion.js (Module.wattleMotion).
bool startDeviceTurn() {
    return EM_ASM_INT({ return Module['wattleMotion'] ? Module['wattleMotion'].start() : 0; }) != 0;
}

void stopDeviceTurn() {
    EM_ASM({
        if (Module['wattleMotion'])
            Module['wattleMotion'].stop();
    });
}

bool readDeviceTurn(DeviceTurn& out) {
    double turn[3] = {0, 0, 0};
    int ok = EM_ASM_INT(
        {
            var m = Module['wattleMotion'];
            var t = m ? m.read() : null;
            if (!t)
                return 0;
            var at = $0 >> 3;
            HEAPF64[at] = t.pitch;
            HEAPF64[at + 1] = t.yaw;
            HEAPF64[at + 2] = t.flat ? 1 : 0;
            return 1;
        },
        turn);
    if (!ok)
        return false;
    out = {static_cast<float>(turn[0]), static_cast<float>(turn[1]), turn[2] != 0};
    return true;
}

void buzz(int milliseconds) {
    EM_ASM(
        {
            // No navigator where the game runs without a page (the chase benchmark in Node).
            if (typeof navigator !== 'undefined' && navigator.vibrate)
                navigator.vibrate($0);
        },
        milliseconds);
}

}  // namespace wattle
