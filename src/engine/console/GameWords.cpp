#include "engine/console/GameWords.h"

namespace wattle {

namespace {
GameWords& words() {
    static GameWords w{"", "globals", "statics", "", "", "", ""};
    return w;
}
void take(std::string& into, const std::string& from) {
    if (!from.empty())
        into = from;
}
}  // namespace

bool registerGameWords(const GameWords& w) {
    GameWords& to = words();
    take(to.globalRecord, w.globalRecord);
    take(to.globalsSection, w.globalsSection);
    take(to.staticsSection, w.staticsSection);
    take(to.playerHandle, w.playerHandle);
    take(to.playerTag, w.playerTag);
    take(to.cameraType, w.cameraType);
    take(to.viewMovedMessage, w.viewMovedMessage);
    return true;
}

const GameWords& gameWords() {
    return words();
}

}  // namespace wattle
