/*
 * Fills the weapon card from the selection screen's current weapon number. Each frame that number
 * indexes the Names and Numbers lists and the unlock table, and the labels are rewritten, so the
 * card follows the selection without being told of changes.
 */
#include "game/frontend/WeaponCard.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flow/SelectWeapon.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
// Empty pieces are kept and the result has at least one entry: "a||b" gives "a", "" and "b", and
// an empty string gives one empty line.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t bar; (bar = s.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(s.substr(from, bar - from));
    out.push_back(s.substr(from));
    return out;
}
}  // namespace

void WeaponCard::onFrame() {
    // A negative number would turn into a huge index here, so the size checks below cover it too.
    const auto position = static_cast<std::size_t>(SelectWeapon::currentWeaponNumber());
    if (Text* t = NameText.get())
        t->text = position < Names.size() ? Names[position] : std::string();
    const auto& unlocks = SelectWeapon::unlockTable();
    if (Text* t = UnlockedText.get()) {
        // The locked caption is the selection screen's; this line stands in its place once the
        // weapon can be taken.
        bool unlocked =
            position < unlocks.size() && GlobalVars::Level > unlocks[position].level - 1;
        t->object().setShown(unlocked);
        std::string line = UnlockedFormat;
        // Testing unlocked also guards the table access, since it is true only for a position
        // inside the table. A weapon with level 5 unlocks at Level 5, as 5 > 4.
        if (std::size_t at = line.find("{0}"); at != std::string::npos && unlocked)
            line.replace(at, 3, std::to_string(unlocks[position].level));
        t->text = line;
    }
    if (SceneObject* parent = NumberLines.get()) {
        std::vector<std::string> lines =
            position < Numbers.size() ? splitLines(Numbers[position]) : std::vector<std::string>{};
        std::size_t i = 0;
        for (SceneObject* child : parent->children()) {
            if (Text* t = child->get<Text>())
                t->text = i < lines.size() ? lines[i] : std::string();
            // Counts children without a text as well, so such a child uses up a line; children
            // past the last line are blanked, which clears the previous weapon's numbers.
            ++i;
        }
    }
}

void WeaponCard::describe(TypeBuilder<WeaponCard>& t) {
    t.field("Names", &WeaponCard::Names)
        .field("Numbers", &WeaponCard::Numbers)
        .field("NameText", &WeaponCard::NameText)
        .field("UnlockedText", &WeaponCard::UnlockedText)
        .field("NumberLines", &WeaponCard::NumberLines)
        .field("UnlockedFormat", &WeaponCard::UnlockedFormat);
}

WATTLE_COMPONENT(WeaponCard);

}  // namespace wattle
