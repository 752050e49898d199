#pragma once
// Level scenes (those with a level controller): the objects and tags the level needs (fader,
// player rig, HUD, touch controls, pause and level-complete panels with their references, the
// controller with its audio player and templates) and every layout the scene table sends there.
#include <string>
#include <vector>

namespace wattle {

struct ContentSet;
class ContentReport;
class SceneObject;
class GameController;

void checkLevelScenes(const ContentSet& set, ContentReport& report);

// Helpers shared with the other level checks.
GameController* findController(const std::vector<SceneObject*>& roots);
// The markers of a layout ("Turkey", "MedKit", ...) and its player start.
void collectTagged(const SceneObject& root, const std::string& tag,
                   std::vector<const SceneObject*>& out);

}  // namespace wattle
