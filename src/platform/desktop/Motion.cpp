#include "platform/Motion.h"

#include <SDL.h>

namespace wattle {

namespace {
bool g_started = false;

// Every game controller the input devices opened, by its joystick.
template <class Each>
void eachController(Each each) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_GameController* pad =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            each(pad);
}
}  // namespace

bool startDeviceTurn() {
    g_started = true;
    bool any = false;
    eachController([&any](SDL_GameController* pad) {
        if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) &&
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
            any = true;
    });
    return any;
}

void stopDeviceTurn() {
    g_started = false;
    eachController([](SDL_GameController* pad) {
        if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO))
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_FALSE);
    });
}

// A pad's gyroscope: x pitch, y yaw, z roll, radians a second, in the pad's own frame (x right,
// y up, z toward the player), which is the screen's for a pad held before it.
bool readDeviceTurn(DeviceTurn& out) {
    if (!g_started)
        return false;
    bool found = false;
    eachController([&](SDL_GameController* pad) {
        float data[3] = {0, 0, 0};
        if (found || !SDL_GameControllerIsSensorEnabled(pad, SDL_SENSOR_GYRO) ||
            SDL_GameControllerGetSensorData(pad, SDL_SENSOR_GYRO, data, 3) != 0)
            return;
        out = {data[0], data[1], false};
        found = true;
    });
    return found;
}

void buzz(int milliseconds) {
    eachController([milliseconds](SDL_GameController* pad) {
        SDL_GameControllerRumble(pad, 0x6000, 0xA000, static_cast<Uint32>(milliseconds));
    });
}

}  // namespace wattle
