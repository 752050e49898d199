#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->shown() && created_;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    if (object_ && object_->shown() && created_)
        setActive(on);
}

void Component::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (object_)
        object_->world().componentActiveChanged(*this, active);
    if (active)
        onActivate();
    else
        onDeactivate();
}

void Component::create() {
    if (created_)
        return;
    created_ = true;
    onCreate();
}

// The object is asked again: a creation step may have hidden it.
void Component::activateIfRunnable() {
    if (object_->shown() && enabled_)
        setActive(true);
}

void Component::startTask(Task task) {
    Task::Handle h = task.release();
    if (!h)
        return;
    World& w = world();
    w.tasks_.push_back({h, this, ObjectRef(object_), false});
    // The first part runs at once, up to its first wait.
    w.runTask(w.tasks_.size() - 1);
}

void Component::stopTasks() {
    world().cancelTasksOf(this);
}

}  // namespace wattle
