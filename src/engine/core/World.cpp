#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <unordered_map>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

namespace {
World* g_current = nullptr;
}

World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
    slots_.emplace_back();  // slot 0 stands for no object
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Tasks first (their frames may hold references), then every object, then the services.
    for (auto& t : tasks_)
        if (t.handle)
            t.handle.destroy();
    tasks_.clear();
    // Nothing counts as shown any more, so teardown hooks see their components as inactive.
    for (auto& slot : slots_)
        if (slot.object)
            slot.object->shownInScene_ = false;
    // Nothing is active either; dropping the lists at once also spares taking each component
    // out of them one by one (from the front: quadratic in the scene's size).
    active_.clear();
    for (auto& slot : slots_) {
        if (!slot.object)
            continue;
        for (auto& c : slot.object->components_) {
            if (c->active_)
                c->setActive(false);
            if (c->created_)
                c->onDestroy();
        }
    }
    order_.clear();
    graveyard_.clear();
    slots_.clear();
    scenes_.reset();
    services_.clear();
    if (g_current == this)
        g_current = previous_;
}

World& World::current() {
    assert(g_current && "no world exists");
    return *g_current;
}
World* World::currentOrNull() {
    return g_current;
}

SceneObject* ObjectRef::get() const {
    World* w = g_current;
    if (!w || index == 0 || index >= w->slots_.size())
        return nullptr;
    auto& slot = w->slots_[index];
    return slot.generation == generation ? slot.object.get() : nullptr;
}

ObjectRef::ObjectRef(const SceneObject* o) {
    if (o) {
        index = o->slot_;
        generation = o->generation_;
    }
}

// --- Objects ---

SceneObject& World::allocate(std::string name, SceneObject* parent, bool stored) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    auto* o = new SceneObject(*this, std::move(name));
    slots_[slot].object.reset(o);
    o->slot_ = slot;
    o->generation_ = slots_[slot].generation;
    o->stored_ = stored;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    if (!stored) {
        o->creationIndex_ = nextCreationIndex_++;
        order_.push_back(o);
        o->shownInScene_ = o->shownSelf_ && (!parent || parent->shownInScene_);
    }
    return *o;
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    assert(!parent || !parent->stored_);
    return allocate(std::move(name), parent, false);
}

SceneObject& World::createStoredObject(std::string name, SceneObject* parent) {
    assert(!parent || parent->stored_);
    return allocate(std::move(name), parent, true);
}

// Builds a stored copy of `source` and its children; components get their registered fields.
SceneObject& World::copyTree(const SceneObject& source, SceneObject* parent, bool stored,
                             std::vector<std::pair<const SceneObject*, SceneObject*>>& map) {
    SceneObject& o = allocate(source.name_, parent, true);
    o.stored_ = stored;
    o.tag_ = source.tag_;
    o.shownSelf_ = source.shownSelf_;
    o.localPosition_ = source.localPosition_;
    o.localRotation_ = source.localRotation_;
    o.localScale_ = source.localScale_;
    map.emplace_back(&source, &o);
    for (auto& sc : source.components_) {
        const ComponentType* type = sc->type_;
        assert(type && type->create && "only registered components can be copied");
        if (!type || !type->create)
            continue;
        std::unique_ptr<Component> c = type->create();
        c->type_ = type;
        c->enabled_ = sc->enabled_;
        for (auto& f : type->fields) f.copy(*sc, *c);
        c->object_ = &o;
        o.components_.push_back(std::move(c));
    }
    for (SceneObject* child : source.children_) copyTree(*child, &o, stored, map);
    return o;
}

SceneObject& World::copy(const SceneObject& source, SceneObject* parent) {
    return copy(source, source.localPosition_, source.localRotation_, parent);
}

SceneObject& World::copyStored(const SceneObject& source, SceneObject* storedParent) {
    assert(!storedParent || storedParent->stored_);
    std::vector<std::pair<const SceneObject*, SceneObject*>> map;
    map.reserve(16);
    SceneObject& root = copyTree(source, storedParent, true, map);

    // References into the source tree now point at the copy.
    std::unordered_map<const SceneObject*, SceneObject*> lookup(map.begin(), map.end());
    for (auto& [src, dst] : map) {
        for (auto& c : dst->components_) {
            for (auto& f : c->type_->fields) {
                if (!f.visitRefs)
                    continue;
                f.visitRefs(*c, [&](ObjectRef& ref) {
                    SceneObject* target = ref.get();
                    if (!target)
                        return;
                    auto it = lookup.find(target);
                    if (it != lookup.end())
                        ref = ObjectRef(it->second);
                });
            }
        }
    }
    return root;
}

SceneObject& World::copy(const SceneObject& source, Vec3 position, Quat rotation,
                         SceneObject* parent) {
    assert(!parent || !parent->stored_);
    SceneObject& root = copyStored(source, nullptr);
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
    }
    root.setPositionAndRotation(position, rotation);
    adoptStored({&root});
    return root;
}

void World::adoptStored(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> objs;
    for (SceneObject* r : roots) collectSubtree(*r, objs);
    // Into the scene: creation order is the trees' pre-order.
    for (SceneObject* o : objs) {
        o->stored_ = false;
        o->creationIndex_ = nextCreationIndex_++;
        order_.push_back(o);
    }
    for (SceneObject* o : objs)
        o->shownInScene_ = o->shownSelf_ && (!o->parent_ || o->parent_->shownInScene_);
    // Creation steps only once every object of the group exists, so they can find each other.
    for (SceneObject* r : roots) runCreation(*r);
}

// Creation steps of a freshly copied tree: every shown object, in creation order.
void World::runCreation(SceneObject& root) {
    std::vector<SceneObject*> objs;
    collectSubtree(root, objs);
    for (SceneObject* o : objs) {
        if (!o->shownInScene_)
            continue;
        // By index: a creation step may add components to its own object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->create();
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            o->components_[i]->activateIfRunnable();
    }
}

void World::collectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children_) collectSubtree(*c, out);
}

void World::objectShownChanged(SceneObject& o, bool shown) {
    if (shown) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            c->create();
            c->activateIfRunnable();
        }
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            c->setActive(false);
            cancelTasksOf(c);
        }
    }
}

void World::destroy(SceneObject& object, float delay) {
    if (object.stored_)
        return;  // templates are released, not destroyed
    pendingDestroys_.push_back({ObjectRef(&object), clock_.time_ + std::max(0.0f, delay)});
    if (delay <= 0)
        object.destroyPending_ = true;
}

void World::destroyStored(SceneObject& object) {
    assert(object.stored_);
    removeNow(object);
}

void World::keepAcrossLoads(SceneObject& object) {
    object.root().keepAcrossLoads_ = true;
}

void World::removeNow(SceneObject& object) {
    // Freeing scene objects under a walk would leave the walk on freed memory.
    assert((object.stored_ || !stepping_) && "scene object freed during a frame step");
    std::vector<SceneObject*> objs;
    collectSubtree(object, objs);
    for (SceneObject* o : objs) {
        o->destroyPending_ = true;
        o->shownInScene_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->setActive(false);
            cancelTasksOf(c);
        }
    }
    for (SceneObject* o : objs)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_)
                c->onDestroy();
        }
    if (object.parent_) {
        auto& sib = object.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
        object.parent_ = nullptr;
    }
    // Children go first so no parent is deleted under a child. Scene objects wait in the
    // graveyard until the creation order drops them (one pass, not one search per object).
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        SceneObject* o = *it;
        std::uint32_t slot = o->slot_;
        slots_[slot].generation++;
        if (o->stored_) {
            slots_[slot].object.reset();
        } else {
            o->removed_ = true;
            orderHasHoles_ = true;
            graveyard_.push_back(std::move(slots_[slot].object));
        }
        freeSlots_.push_back(slot);
    }
}

void World::compactOrder() {
    if (!orderHasHoles_)
        return;
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [](const SceneObject* o) { return o->removed_; }),
                 order_.end());
    orderHasHoles_ = false;
    graveyard_.clear();
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : order_)
        if (o->shownInScene_ && o->tag_ == tag)
            out.push_back(o);
    return out;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (SceneObject* o : order_)
        if (o->shownInScene_ && o->tag_ == tag)
            return o;
    return nullptr;
}

SceneObject* World::find(std::string_view path) const {
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (SceneObject* o : order_)
            if (o->shownInScene_ && o->name_ == path)
                return o;
        return nullptr;
    }
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* o : order_) {
        if (o->removed_ || o->parent_ || o->name_ != rootName)
            continue;
        SceneObject* found = o->findChild(path.substr(slash + 1));
        if (found && found->shownInScene_)
            return found;
    }
    return nullptr;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : order_)
        if (!o->removed_ && !o->parent_)
            out.push_back(o);
    return out;
}

// Kept sorted by creation order, then by place on the object; new objects come last, so an
// activation is nearly always an append.
void World::componentActiveChanged(Component& c, bool active) {
    std::vector<Component*>& list = active_[std::type_index(typeid(c))];
    auto placeOf = [](const Component* x) {
        const auto& cs = x->object_->components_;
        std::size_t i = 0;
        while (i < cs.size() && cs[i].get() != x) ++i;
        return std::make_pair(x->object_->creationIndex_, i);
    };
    auto before = [&](const Component* a, const Component* b) { return placeOf(a) < placeOf(b); };
    if (active) {
        if (list.empty() || before(list.back(), &c))
            list.push_back(&c);
        else
            list.insert(std::lower_bound(list.begin(), list.end(), &c, before), &c);
    } else {
        auto it = std::find(list.rbegin(), list.rend(), &c);
        if (it != list.rend())
            list.erase(std::next(it).base());
    }
}

const std::vector<Component*>& World::activeOfType(std::type_index type) const {
    static const std::vector<Component*> none;
    auto it = active_.find(type);
    return it == active_.end() ? none : it->second;
}

// --- Messages ---

bool World::sendMessage(SceneObject& receiver, MessageId message, const MessageArg& arg) {
    if (!receiver.shownInScene_)
        return false;
    bool handled = false;
    for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
        Component* c = receiver.components_[i].get();
        if (auto* h = c->type_->handler(message)) {
            (*h)(*c, arg);
            handled = true;
        }
    }
    return handled;
}

// --- Tasks ---

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
    World& w = World::current();
    h.promise().resumeAt = w.clock_.time() + seconds;
    h.promise().resumeFrame = w.clock_.frame() + 1;
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    World& w = World::current();
    h.promise().resumeAt = 0;
    h.promise().resumeFrame = w.clock_.frame() + 1;
}

void World::runTask(std::size_t index) {
    Task::Handle h = tasks_[index].handle;
    runningTasks_.push_back(h);
    h.resume();
    runningTasks_.pop_back();
    // The vector may have grown while the task ran; look the entry up again.
    TaskEntry& entry = tasks_[index];
    if (entry.handle != h)
        return;
    if (h.done() || entry.cancelled) {
        h.destroy();
        entry.handle = {};
    }
}

void World::cancelTasksOf(const Component* owner) {
    for (auto& t : tasks_) {
        if (!t.handle || t.owner != owner)
            continue;
        if (std::find(runningTasks_.begin(), runningTasks_.end(), t.handle) !=
            runningTasks_.end()) {
            t.cancelled = true;
        } else {
            t.handle.destroy();
            t.handle = {};
        }
    }
}

void World::resumeTasks() {
    std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskEntry& t = tasks_[i];
        if (!t.handle)
            continue;
        if (!t.object.get()) {  // the object is gone
            t.handle.destroy();
            t.handle = {};
            continue;
        }
        auto& p = t.handle.promise();
        // A small tolerance keeps sums of float frame deltas from missing a whole frame.
        if (clock_.frame_ < p.resumeFrame || clock_.time_ + 1e-6 < p.resumeAt)
            continue;
        runTask(i);
    }
    tasks_.erase(
        std::remove_if(tasks_.begin(), tasks_.end(), [](const TaskEntry& t) { return !t.handle; }),
        tasks_.end());
}

// --- The frame ---

// Walks the scene objects that existed when the walk began, in creation order. Objects made
// during the walk join from the next walk; objects hidden during it are skipped from then on.
template <class Call>
void World::runStep(Call call) {
    std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject* o = order_[i];
        if (!o->shownInScene_)
            continue;
        std::size_t m = o->components_.size();
        for (std::size_t j = 0; j < m; ++j) {
            Component* c = o->components_[j].get();
            if (!c->enabled_ || !c->created_ || !o->shownInScene_)
                continue;
            call(*c);
        }
    }
}

// One frame, in this order:
//  1. services: begin frame (input is polled);
//  2. zero or more fixed steps of 0.02 s of scaled time, each: every active component's physics
//     step, then the services' fixed step (one Bullet step, then trigger and contact callbacks);
//  3. every active component's frame step (its start step runs just before its first step);
//  4. services: after the frame steps (path agents move);
//  5. sequenced tasks resume;
//  6. after-frame steps;
//  7. pending destroys;
//  8. a requested scene unload or switch (asked for at any point of 1-6, it waits for here);
//  9. services: end of frame (render).
void World::step(float realDelta) {
    // Cleared however the steps end, so a throwing component does not leave the world locked.
    struct SteppingScope {
        bool& flag;
        explicit SteppingScope(bool& f) : flag(f) { flag = true; }
        ~SteppingScope() { flag = false; }
    };
    std::optional<SteppingScope> steppingScope(std::in_place, stepping_);
    float unscaled = std::clamp(realDelta, 0.0f, Clock::kMaxFrameDelta);
    clock_.unscaledDelta_ = unscaled;
    clock_.delta_ = unscaled * clock_.timeScale();
    clock_.time_ += clock_.delta_;
    clock_.realTime_ += unscaled;
    clock_.frame_++;

    // By index: a hook may make a service on first use (a fade started in a contact), which
    // grows the list under the loop.
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->beginFrame();

    // The walk hands over only active components; a start step may stop its own from running.
    static constexpr auto startedAndActive = [](Component& c) {
        if (c.started_)
            return true;
        c.started_ = true;
        c.onStart();
        return c.isActiveAndEnabled();
    };

    clock_.fixedAccumulator_ += clock_.delta_;
    while (clock_.fixedAccumulator_ + 1e-7 >= Clock::kFixedStep) {
        clock_.fixedAccumulator_ -= Clock::kFixedStep;
        clock_.inFixedStep_ = true;
        runStep([](Component& c) {
            if (startedAndActive(c))
                c.onPhysicsStep();
        });
        for (std::size_t i = 0; i < services_.size(); ++i)
            services_[i].second->fixedStep(Clock::kFixedStep);
        clock_.inFixedStep_ = false;
    }

    runStep([](Component& c) {
        if (startedAndActive(c))
            c.onFrame();
    });

    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->afterFrameSteps();

    resumeTasks();

    runStep([](Component& c) {
        if (c.started_)
            c.onAfterFrame();
    });

    steppingScope.reset();
    // Destroys that are due; ones made by destroy callbacks wait for the next frame.
    std::vector<PendingDestroy> due;
    auto split = std::stable_partition(
        pendingDestroys_.begin(), pendingDestroys_.end(),
        [&](const PendingDestroy& d) { return d.at > clock_.time_ + 1e-6 && d.object.get(); });
    due.assign(split, pendingDestroys_.end());
    pendingDestroys_.erase(split, pendingDestroys_.end());
    for (auto& d : due)
        if (SceneObject* o = d.object.get())
            removeNow(*o);
    compactOrder();

    if (unloadPending_)
        unloadNow();
    // A scene built now starts before it is first drawn: its start steps set it out (hide what
    // the platform has none of, fill its texts), so the frame a player first sees, and taps, is
    // the scene as it stands.
    if (scenes_->endOfFrame()) {
        SteppingScope starting(stepping_);
        runStep([](Component& c) { (void)startedAndActive(c); });
    }

    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->endFrame();
}

void World::unloadScene() {
    if (stepping_) {
        unloadPending_ = true;
        return;
    }
    unloadNow();
}

void World::unloadNow() {
    unloadPending_ = false;
    std::vector<SceneObject*> doomed;
    for (SceneObject* o : order_)
        if (!o->removed_ && !o->parent_ && !o->keepAcrossLoads_)
            doomed.push_back(o);
    for (SceneObject* o : doomed) removeNow(*o);
    compactOrder();
    pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                          [](const PendingDestroy& d) { return !d.object.get(); }),
                           pendingDestroys_.end());
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->sceneUnloaded();
}

}  // namespace wattle
