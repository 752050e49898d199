/*
 * Holds the component types that registration code adds, and answers lookups by name or by C++
 * type. A type is first added with just its name, then filled in through the returned reference.
 * Lookups are linear scans in registration order that give a null pointer when nothing matches.
 */
#include "engine/core/TypeRegistry.h"

#include <cassert>

namespace wattle {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer:
            return "integer";
        case FieldKind::Real:
            return "real";
        case FieldKind::Flag:
            return "flag";
        case FieldKind::Text:
            return "text";
        case FieldKind::Vector:
            return "vector";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Colour:
            return "colour";
        case FieldKind::Object:
            return "object reference";
        case FieldKind::Component:
            return "component reference";
        case FieldKind::Template:
            return "template reference";
        case FieldKind::Clip:
            return "clip reference";
        case FieldKind::Event:
            return "event binding";
    }
    return "?";
}

// The pointer leads into the `fields` vector, so registering another field on this type may
// invalidate it.
const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

const StaticFieldInfo* ComponentType::staticField(std::string_view n) const {
    for (auto& f : statics)
        if (f.name == n)
            return &f;
    return nullptr;
}

const std::function<void(Component&)>* ComponentType::operation(std::string_view n) const {
    for (auto& [name, fn] : operations)
        if (name == n)
            return &fn;
    return nullptr;
}

const std::function<void()>* ComponentType::staticOperation(std::string_view n) const {
    for (auto& [name, fn] : staticOperations)
        if (name == n)
            return &fn;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, because the static initialisers that register types run in no fixed
    // order across source files.
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::add(std::string name) {
    assert(!find(name) && "component type registered twice");
    // Each type has its own allocation, so the returned reference stays valid while later
    // additions grow the vector.
    types_.push_back(std::make_unique<ComponentType>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

// Records never set `cppType` and keep `typeid(void)`, so only component classes can be found by
// their own type.
const ComponentType* TypeRegistry::find(std::type_index cppType) const {
    for (auto& t : types_)
        if (t->cppType == cppType)
            return t.get();
    return nullptr;
}

// Kept out of `types_`, so neither `find` nor `all` yields it; its `create` is empty.
const ComponentType& TypeRegistry::unregistered() {
    static ComponentType type = [] {
        ComponentType t;
        t.name = "(unregistered)";
        return t;
    }();
    return type;
}

void TypeRegistry::resetStatics() const {
    for (auto& t : types_) {
        // Registered values go back first, so the type's own hook runs with them already restored.
        for (auto& f : t->statics) f.restore();
        if (t->resetStatics)
            t->resetStatics();
    }
}

}  // namespace wattle
