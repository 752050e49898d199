#pragma once
// A scene object: name, tag, shown flag, place in the hierarchy, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace wattle {

class World;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return *world_; }
    ObjectRef ref() const { return ObjectRef(this); }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool hasTag(std::string_view t) const { return tag_ == t; }

    // Shown by its own flag, and shown in the scene (its own flag and every parent's).
    bool shownSelf() const { return shownSelf_; }
    bool shown() const { return shownInScene_; }
    void setShown(bool shown);

    // A stored template or scene prototype: never runs, never found.
    bool stored() const { return stored_; }
    bool destroyPending() const { return destroyPending_; }
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents; with keepWorld the world transform is kept, otherwise the local one.
    void setParent(SceneObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* findChild(std::string_view nameOrPath) const;
    bool isDescendantOf(const SceneObject& other) const;

    // Local transform, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEuler(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }

    // World transform, cached: recomputed only after this object or a parent moved.
    Vec3 position() const { return worldTransform().position; }
    Quat rotation() const { return worldTransform().rotation; }
    Vec3 worldScale() const {
        return worldTransform().scale;
    }  // product of the scales up the hierarchy
    // Column-major, for the renderer.
    Mat4 worldMatrix() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 euler() const { return rotation().euler(); }
    void setEuler(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    void rotate(Vec3 localEulerDegrees) {
        setLocalRotation(localRotation_ * Quat::fromEuler(localEulerDegrees));
    }
    void lookAt(Vec3 target, Vec3 up = Vec3::up());
    // Opacity from 0 (invisible) to 1, multiplied down the hierarchy; fades (tweens) set it and the
    // renderer draws with worldOpacity(). Kept headless so tests can read a fade.
    float opacity() const { return opacity_; }
    void setOpacity(float a) { opacity_ = a; }
    float worldOpacity() const {
        float a = 1.0f;
        for (const SceneObject* o = this; o; o = o->parent_) a *= o->opacity_;
        return a;
    }
    // Changes whenever this object's local transform is set (or it is re-parented); physics reads
    // it to notice teleports.
    std::uint64_t transformVersion() const { return transformVersion_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // This object first, then its children depth first; hidden ones too when asked.
    template <class T>
    T* getInChildren(bool includeHidden = false) const {
        if (!includeHidden && !shown() && !stored_)
            return nullptr;
        if (T* t = get<T>())
            return t;
        for (SceneObject* c : children_)
            if (T* t = c->getInChildren<T>(includeHidden))
                return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        if (!includeHidden && !shown() && !stored_)
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (SceneObject* c : children_) c->getAllInChildren<T>(out, includeHidden);
    }
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>())
                return t;
        return nullptr;
    }
    // Adds a component; on an object shown in the scene its creation step runs at once.
    template <class T>
    T& add() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        addComponent(std::move(owned));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c);
    // Adds one by registered type name; null when the name is unknown.
    Component* addComponent(std::string_view typeName);

    std::uint64_t creationIndex() const { return creationIndex_; }

private:
    friend class World;
    friend class ObjectRef;
    SceneObject(World& world, std::string name);
    void refreshShown(bool parentShown);
    void markTransformChanged();
    struct WorldTransform {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };
    const WorldTransform& worldTransform() const;
    void markWorldDirty();

    World* world_;
    std::string name_;
    std::string tag_;
    bool shownSelf_ = true;
    bool shownInScene_ = false;
    bool stored_ = false;
    bool destroyPending_ = false;
    bool keepAcrossLoads_ = false;
    bool removed_ = false;  // gone; waiting to leave the creation order
    // Beside the shown flags: the frame walk reads both for every object.
    std::vector<std::unique_ptr<Component>> components_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    float opacity_ = 1.0f;
    std::uint64_t transformVersion_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t creationIndex_ = 0;
    // Last, away from what the frame walk reads. A dirty object's children are dirty too, so
    // marking stops at the first dirty one.
    // Made on first read, so objects nobody asks keep the frame walk's memory small.
    mutable bool worldDirty_ = true;
    mutable std::unique_ptr<WorldTransform> worldCache_;
};

// "Root/Child/Name": the names from the root down, as log lines and dumps name an object.
std::string objectPath(const SceneObject& object);

template <class T>
ComponentRef<T>::ComponentRef(const T* c) {
    if (c)
        object = ObjectRef(&c->object());
}

template <class T>
T* ComponentRef<T>::get() const {
    SceneObject* o = object.get();
    return o ? o->get<T>() : nullptr;
}

}  // namespace wattle
