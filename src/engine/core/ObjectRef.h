#pragma once
// Handles to scene objects that go null once the object is destroyed, so components may keep
// references across frames. A handle resolves in the current world (the newest one alive).
#include <cstdint>
#include <string>
#include <vector>

namespace wattle {

class SceneObject;
class Component;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: a pointer converts to its handle
    ObjectRef(const SceneObject& object) : ObjectRef(&object) {}

    SceneObject* get() const;
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const = default;

    std::uint32_t index = 0;  // 0 is no object
    std::uint32_t generation = 0;
};

// A reference to a component by the object that carries it; the first component of the type wins.
struct ComponentRefBase {
    ObjectRef object;
};

template <class T>
struct ComponentRef : ComponentRefBase {
    ComponentRef() = default;
    ComponentRef(const T* c);  // NOLINT
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// A stored template object (a prefab), copied into the scene at run time.
struct TemplateRef {
    ObjectRef root;
    std::string name;
    SceneObject* get() const { return root.get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// An audio clip by name; the audio service turns the name into sound.
struct ClipRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const ClipRef&) const = default;
};

// An interface event: operations without arguments, bound by component class and name.
struct EventCall {
    ObjectRef target;
    std::string component;
    std::string operation;
};
using EventBinding = std::vector<EventCall>;

}  // namespace wattle
