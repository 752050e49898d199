#pragma once
// The device in the player's hands: how fast it turns (a phone's gyroscope in the browser, a
// game controller's on a desktop) and a short buzz (the phone's vibration, a controller's rumble).
namespace wattle {

struct DeviceTurn {
    // Radians a second about the screen's horizontal axis (positive: the top tips toward the
    // player, the view looks up) and its vertical axis (positive: turning left).
    float pitch = 0, yaw = 0;
    bool flat = false;  // lying face up or down: at rest, whatever the sensor's noise
};

// Starts the gyroscope, asking for the browser's permission where it must; false where there is
// none to start (reading then gives nothing).
bool startDeviceTurn();
void stopDeviceTurn();
// The latest turn; false while no gyroscope reports.
bool readDeviceTurn(DeviceTurn& out);

// A buzz of `milliseconds` where the device has one; nothing elsewhere.
void buzz(int milliseconds);

}  // namespace wattle
