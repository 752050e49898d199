/*
 * Provides Probe and the trace it writes to, which together turn the order of host callbacks into
 * a list of strings. Each callback appends its component's label and the callback's name, so
 * entries from several objects interleave in the order they ran.
 */
#pragma once
// A component that records every host callback it gets, for checking the order of the frame.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace wattle::test {

// The static inside an inline function is one list for the whole program, whichever source file
// calls it.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

class Probe : public Component {
public:
    std::string label = "p";
    int hits = 0;
    float lastReal = 0;
    ObjectRef other;
    std::vector<ObjectRef> others;
    ComponentRef<Probe> peer;

    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    void HitReal(float r) { lastReal = r; }

    // Fields and handlers are reached through the names given here. lastReal is not among them, so
    // only code that holds the Probe can read it.
    static void describe(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("hits", &Probe::hits)
            .field("other", &Probe::other)
            .field("others", &Probe::others)
            .field("peer", &Probe::peer)
            .message("Hit", &Probe::Hit)
            .message("HitBy", &Probe::HitBy)
            .message("HitReal", &Probe::HitReal)
            .operation("Hit", &Probe::Hit);
    }

protected:
    void onCreate() override { trace().push_back(label + ".create"); }
    void onStart() override { trace().push_back(label + ".start"); }
    void onFrame() override { trace().push_back(label + ".frame"); }
    void onPhysicsStep() override { trace().push_back(label + ".physics"); }
    void onAfterFrame() override { trace().push_back(label + ".after"); }
    void onActivate() override { trace().push_back(label + ".activate"); }
    void onDeactivate() override { trace().push_back(label + ".deactivate"); }
    void onDestroy() override { trace().push_back(label + ".destroy"); }
};

}  // namespace wattle::test
