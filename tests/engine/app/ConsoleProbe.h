#pragma once
// Components for console and demo tests: fields of every kind the console reads and writes, a
// class static, operations and messages, and a trace of the input it sees each frame.
#include <string>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace wattle::test {

class ConsoleProbe : public Component {
public:
    int Count = 0;
    float Health = 100;
    bool Armed = false;
    std::string Name;
    Vec3 Offset;
    ObjectRef Label;
    ComponentRef<ConsoleProbe> Peer;
    std::vector<int> Marks;
    static inline int Mode = 0;
    static inline int Calls = 0;

    Vec3 hitPoint;
    Vec3 hitNormal;
    // One entry a frame: what "Fire" was ("P" pressed, "H" held, "R" released), the "Move" axis
    // and whether the space key was held.
    std::vector<std::string> trace;

    void Bump() { ++Count; }
    void Grenade(int amount) { Health -= static_cast<float>(amount); }
    void Damage(const ContactPoint& contact) {
        hitPoint = contact.point;
        hitNormal = contact.normal;
    }
    static void CountCall() { ++Calls; }
    static void Reset() {
        Mode = 0;
        Calls = 0;
    }

    static void describe(TypeBuilder<ConsoleProbe>& t);

protected:
    void onFrame() override;
};

// A label of its own, to show that `text` finds any component with a text field named "text".
class ConsoleSign : public Component {
public:
    std::string text;
    static void describe(TypeBuilder<ConsoleSign>& t) { t.field("text", &ConsoleSign::text); }
};

}  // namespace wattle::test
