#pragma once
// The base of every component. The host calls the hooks below in the order written down at the
// frame loop (World.cpp); every hook is optional.
#include "engine/core/Task.h"

namespace wattle {

class SceneObject;
class World;
struct ComponentType;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    World& world() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Shown in the scene and enabled: the component runs its steps.
    bool isActiveAndEnabled() const;

    // Starts a sequenced task at once: it runs up to its first wait inside this call.
    void startTask(Task task);
    void stopTasks();

protected:
    // Once, when the object is first shown in the scene (inside the copy that made it).
    virtual void onCreate() {}
    // Once, just before the first step (physics or frame) the component takes.
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onAfterFrame() {}
    // The component starts or stops running: shown and enabled, or not any more.
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // Just before the component goes away with its object.
    virtual void onDestroy() {}

private:
    friend class World;
    friend class SceneObject;
    void setActive(bool active);
    // Its creation step, once; then it runs if its object is still shown and it is enabled.
    void create();
    void activateIfRunnable();

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool active_ = false;  // onActivate has run without a matching onDeactivate
};

}  // namespace wattle
