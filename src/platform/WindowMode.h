#pragma once
// Full screen where the platform, not the window, decides it: a browser's page asks the browser
// itself, while the player's tap that asked still counts as theirs.
namespace wattle {

// True when the platform took the request; false: the window goes full screen itself.
bool platformSetsFullscreen(bool on);

}  // namespace wattle
