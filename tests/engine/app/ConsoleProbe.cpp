/*
 * Registers the probe's members by name so that the console can reach them, and records the input
 * that the probe sees. Each frame adds one trace entry for Player0 and the space key. A press of
 * Fire also takes a random amount of health, drawn from the world's own generator.
 */
#include "ConsoleProbe.h"

#include "engine/core/World.h"
#include "engine/input/ActionInput.h"

namespace wattle::test {

void ConsoleProbe::describe(TypeBuilder<ConsoleProbe>& t) {
    t.field("Count", &ConsoleProbe::Count)
        .field("Health", &ConsoleProbe::Health)
        .field("Armed", &ConsoleProbe::Armed)
        .field("Name", &ConsoleProbe::Name)
        .field("Offset", &ConsoleProbe::Offset)
        .field("Label", &ConsoleProbe::Label)
        .field("Peer", &ConsoleProbe::Peer)
        .field("Marks", &ConsoleProbe::Marks)
        .staticField("Mode", &Mode)
        .operation("Bump", &ConsoleProbe::Bump)
        .staticOperation("CountCall", &CountCall)
        .message("Grenade", &ConsoleProbe::Grenade)
        .message("Damage", &ConsoleProbe::Damage)
        .resetStatics(&Reset);
}

void ConsoleProbe::onFrame() {
    const ActionInput& input = ActionInput::of(world());
    ActionPlayer* p = input.findPlayer("Player0");
    std::string s;
    if (p && p->pressed("Fire"))
        s += "P";
    if (p && p->held("Fire"))
        s += "H";
    if (p && p->released("Fire"))
        s += "R";
    if (p && p->axis("Move") != 0)
        s += " move " + std::to_string(p->axis("Move"));
    if (input.keyHeld("space"))
        s += " space";
    // Pushed even when empty, so that the entries line up with frames and a test can compare the
    // whole list.
    trace.push_back(s);
    // Randomness that a replay must repeat: a shot costs a random amount of health.
    if (p && p->pressed("Fire"))
        Health -= world().random().range(1.0f, 10.0f);
}

WATTLE_COMPONENT(ConsoleProbe);
WATTLE_COMPONENT(ConsoleSign);

}  // namespace wattle::test
