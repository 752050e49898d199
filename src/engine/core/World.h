#pragma once
// The scene: every object, the frame loop, time, random numbers, the services and the scenes.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Message.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"

namespace wattle {

class SceneManager;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world components run in; the most recently made one.
    static World& current();
    static World* currentOrNull();

    // --- Objects ---
    // A new empty object, shown, at the end of the creation order.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A stored object: part of a template or prototype, never run, never found.
    SceneObject& createStoredObject(std::string name, SceneObject* parent = nullptr);
    // Copies an object with its children and components; references inside the copied tree point
    // at the copy. Creation steps run inside this call. The copy is a scene object even when the
    // source is stored.
    SceneObject& copy(const SceneObject& source, Vec3 position, Quat rotation,
                      SceneObject* parent = nullptr);
    SceneObject& copy(const SceneObject& source, SceneObject* parent = nullptr);
    // A stored copy (for building templates and scenes out of other templates).
    SceneObject& copyStored(const SceneObject& source, SceneObject* storedParent = nullptr);
    // Brings stored root objects into the scene as they are, then runs their creation steps once
    // all of them are in (a scene being activated).
    void adoptStored(const std::vector<SceneObject*>& roots);
    // Marks an object (and its children) for removal at the end of this frame, or at the end of
    // the frame in which `delay` seconds of scaled time have passed. Until then it is still found.
    void destroy(SceneObject& object, float delay = 0);
    // Removes a stored object at once (templates being released, scene prototypes).
    void destroyStored(SceneObject& object);
    // The object's root survives scene loads from now on.
    void keepAcrossLoads(SceneObject& object);

    // Shown objects with the tag, in creation order.
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findWithTag(std::string_view tag) const;
    // A shown object by name, or by path from a root object ("Canvas/Panel/Done").
    SceneObject* find(std::string_view nameOrPath) const;
    std::vector<SceneObject*> roots() const;  // scene roots in creation order, hidden ones too
    const std::vector<SceneObject*>& objects() const { return order_; }  // creation order
    template <class T>
    T* findComponent(bool includeHidden = false) const {
        for (SceneObject* o : order_)
            if (!o->removed_ && (includeHidden || o->shown()))
                if (T* t = o->get<T>())
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeHidden = false) const {
        std::vector<T*> out;
        for (SceneObject* o : order_)
            if (!o->removed_ && (includeHidden || o->shown()))
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        out.push_back(t);
        return out;
    }

    // The active (shown, enabled, created) components of exactly class T, in creation order; kept
    // up to date as components start and stop running, so no walk over the scene is needed.
    template <class T>
    std::vector<T*> active() const {
        std::vector<T*> out;
        auto it = active_.find(std::type_index(typeid(T)));
        if (it != active_.end()) {
            out.reserve(it->second.size());
            for (Component* c : it->second) out.push_back(static_cast<T*>(c));
        }
        return out;
    }
    template <class T>
    T* firstActive() const {
        auto it = active_.find(std::type_index(typeid(T)));
        return it == active_.end() || it->second.empty() ? nullptr
                                                         : static_cast<T*>(it->second.front());
    }
    // The same by the component's own class, for code that knows it only at run time.
    const std::vector<Component*>& activeOfType(std::type_index type) const;

    // --- Messages ---
    // Runs the handler of that name on each component of a shown object, at once. Returns
    // whether any component handled it.
    bool sendMessage(SceneObject& receiver, MessageId message, const MessageArg& arg = {});
    bool sendMessage(SceneObject& receiver, std::string_view message, const MessageArg& arg = {}) {
        return sendMessage(receiver, MessageId(message), arg);
    }

    // --- The frame ---
    // One frame of `realDelta` seconds of real time, in the documented order.
    void step(float realDelta);
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }

    // --- Services ---
    // Every service is found as `X::of(world)`, which makes the default one on first use;
    // a program's installer or a test puts another in place with setService first.
    template <class S>
    S& addService(std::unique_ptr<S> service) {
        S& ref = *service;
        services_.push_back({std::type_index(typeid(S)), std::move(service)});
        return ref;
    }
    // Puts `service` in place of the one of its kind, if any (which is destroyed).
    template <class S>
    S& setService(std::unique_ptr<S> service) {
        S& ref = *service;
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(S))) {
                s = std::move(service);
                return ref;
            }
        return addService(std::move(service));
    }
    template <class S>
    S* service() const {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(S)))
                return static_cast<S*>(s.get());
        return nullptr;
    }

    // --- Scene switching, used by the scene manager ---
    // Removes every scene object but those kept across loads, with their tasks. Asked for during
    // a frame, it waits for the frame's end.
    void unloadScene();
    // A frame is being stepped: components, tasks and services are running. The scene tree is
    // not freed in here; loads and unloads wait for the end of the frame.
    bool stepping() const { return stepping_; }

    // Tasks waiting, for tests and diagnostics.
    std::size_t taskCount() const { return tasks_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class ObjectRef;
    friend struct WaitSeconds;
    friend struct NextFrame;

    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };
    struct TaskEntry {
        Task::Handle handle;
        Component* owner;
        ObjectRef object;
        bool cancelled;  // asked to stop while running; destroyed once it suspends
    };
    struct PendingDestroy {
        ObjectRef object;
        double at;  // scaled time
    };

    SceneObject& allocate(std::string name, SceneObject* parent, bool stored);
    SceneObject& copyTree(const SceneObject& source, SceneObject* parent, bool stored,
                          std::vector<std::pair<const SceneObject*, SceneObject*>>& map);
    void runCreation(SceneObject& root);
    void objectShownChanged(SceneObject& object, bool shown);
    void removeNow(SceneObject& object);
    void collectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
    void compactOrder();
    // Calls `call` for every active component in creation order (inlined into each step).
    template <class Call>
    void runStep(Call call);
    void resumeTasks();
    void runTask(std::size_t index);
    void cancelTasksOf(const Component* owner);
    void componentActiveChanged(Component& c, bool active);
    void unloadNow();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<SceneObject*> order_;                      // scene objects in creation order
    std::vector<std::unique_ptr<SceneObject>> graveyard_;  // removed, not yet out of order_
    bool orderHasHoles_ = false;
    std::uint64_t nextCreationIndex_ = 1;
    std::vector<TaskEntry> tasks_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
    std::unique_ptr<SceneManager> scenes_;
    Clock clock_;
    Random random_;
    std::vector<Task::Handle> runningTasks_;  // tasks on the call stack, innermost last
    std::unordered_map<std::type_index, std::vector<Component*>> active_;
    bool stepping_ = false;
    bool unloadPending_ = false;
    World* previous_ = nullptr;
};

// Short forms for component code.
inline World& world() {
    return World::current();
}
inline float deltaTime() {
    return World::current().clock().delta();
}

}  // namespace wattle
