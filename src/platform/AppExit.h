#pragma once
// The game's own way out (the title screen's Quit): a request the program picks up at the end
// of the frame, as it would a closed window.
namespace wattle {

void requestAppExit();
// True once after a request; the request is then spent.
bool takeAppExitRequest();
// Whether this platform's programs offer a Quit of their own: desktops do, phones leave it to
// the system, and so do browsers.
bool platformOffersQuit();

}  // namespace wattle
