/*
 * Holds one node of the scene tree, with its links, transform, shown state and components.
 * Transform setters write local values and mark the subtree dirty; the next world read recomputes
 * from the parents down and caches the result. World-space setters convert through the parent and
 * end in the local ones. Shown state is not lazy: a change is pushed down the subtree at once, and
 * the world is told of each flip. An added component is created straight away only if its object
 * is already shown.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace wattle {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::setShown(bool shown) {
    if (shownSelf_ == shown)
        return;
    shownSelf_ = shown;
    if (stored_)
        return;
    refreshShown(parent_ ? parent_->shownInScene_ : true);
}

// Walks down from here, and tells the world about every object whose shown-in-scene state flips.
void SceneObject::refreshShown(bool parentShown) {
    bool now = parentShown && shownSelf_ && !stored_;
    if (now == shownInScene_) {
        // Children can only differ if our state changed; nothing to do.
        return;
    }
    shownInScene_ = now;
    // The world hears of this object before its children. The loop re-reads the size and
    // shownInScene_ on each pass, so it copes with children added, or this state flipped again,
    // during the call.
    world_->objectShownChanged(*this, now);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshShown(shownInScene_);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_)
        return;
    // isDescendantOf counts the object itself, so this catches self-parenting as well as a longer
    // loop, in which root() would never end.
    assert(!parent || !parent->isDescendantOf(*this));
    // Read before the links change, while the old parent still applies.
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = worldScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (keepWorld) {
        // Divides out the new parent's scale: world scale 6 under a parent scale of 2 gives local
        // 3. Where the parent's scale is 0, the world value is stored undivided.
        Vec3 ps = parent_ ? parent_->worldScale() : Vec3::one();
        localScale_ = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z};
        setPositionAndRotation(p, q);
    }
    // With keepWorld false no setter has run, yet the new parent changes the world transform, so
    // the subtree must be marked here.
    markTransformChanged();
    if (!stored_)
        refreshShown(parent_ ? parent_->shownInScene_ : true);
}

// For "Gun/Barrel" the first pass finds Gun and leaves "Barrel" for the second. The first child
// with a matching name is taken, with no return to a later namesake. An empty path gives null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : o->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o == this ? nullptr : const_cast<SceneObject*>(o);
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &other)
            return true;
    return false;
}

void SceneObject::markTransformChanged() {
    ++transformVersion_;
    markWorldDirty();
}

void SceneObject::markWorldDirty() {
    if (worldDirty_)
        return;
    worldDirty_ = true;
    for (SceneObject* c : children_) c->markWorldDirty();
}

const SceneObject::WorldTransform& SceneObject::worldTransform() const {
    if (!worldDirty_)
        return *worldCache_;
    if (!worldCache_)
        worldCache_ = std::make_unique<WorldTransform>();
    WorldTransform& w = *worldCache_;
    if (parent_) {
        // Resolving the parent first means no clean object sits below a dirty one, which
        // markWorldDirty relies on to stop early. A parent at x 10 with scale 2 and no rotation
        // puts local x 3 at world x 16.
        const WorldTransform& p = parent_->worldTransform();
        w.position = p.position + p.rotation * scaled(p.scale, localPosition_);
        w.rotation = (p.rotation * localRotation_).normalized();
        w.scale = scaled(p.scale, localScale_);
    } else {
        w = {localPosition_, localRotation_, localScale_};
    }
    worldDirty_ = false;
    return w;
}

Mat4 SceneObject::worldMatrix() const {
    const WorldTransform& w = worldTransform();
    return Mat4::trs(w.position, w.rotation, w.scale);
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransformChanged();
}
void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markTransformChanged();
}
void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformChanged();
}

void SceneObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
void SceneObject::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}
void SceneObject::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    return position() + rotation() * scaled(worldScale(), local);
}

Vec3 SceneObject::inverseTransformPoint(Vec3 w) const {
    Vec3 s = worldScale();
    Vec3 l = rotation().inverse() * (w - position());
    // An axis with zero scale cannot be inverted, so it gives 0 rather than a division by zero.
    return {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}

void SceneObject::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (dir.lengthSquared() < 1e-12f)
        return;
    setRotation(Quat::lookRotation(dir, up));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    // The overload by name has already set the type. Otherwise the object's dynamic type is looked
    // up, and type_ is set even when the registry does not know it.
    if (!ref.type_) {
        const ComponentType* t = TypeRegistry::instance().find(std::type_index(typeid(ref)));
        ref.type_ = t ? t : &TypeRegistry::unregistered();
    }
    // Stored before create() runs, so a component that searches its object from there can find
    // itself.
    components_.push_back(std::move(c));
    if (shownInScene_) {
        ref.create();
        ref.activateIfRunnable();
    }
    return ref;
}

Component* SceneObject::addComponent(std::string_view typeName) {
    const ComponentType* t = TypeRegistry::instance().find(typeName);
    if (!t || !t->create)
        return nullptr;
    auto c = t->create();
    c->type_ = t;
    return &addComponent(std::move(c));
}

std::string objectPath(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace wattle
