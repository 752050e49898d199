#pragma once
// The authored weapon lists against the weapons table: each level controller's Guns holds every
// second weapon's model at its identifier - 1, and the weapon selection's carousel (its Guns)
// shows the weapons it offers in the order they unlock.
namespace wattle {

struct ContentSet;
class ContentReport;

void checkWeaponLists(const ContentSet& set, ContentReport& report);

}  // namespace wattle
