#pragma once
// Component types by name: how to make one, which fields the scene files may set, which named
// messages and operations it answers, and the class statics the console may read and write.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "engine/core/ObjectRef.h"

namespace wattle {

class Component;

enum class FieldKind {
    Integer,
    Real,
    Flag,
    Text,
    Vector,
    Rotation,  // a quaternion, written as Euler angles in degrees
    Colour,
    Object,
    Component,  // written as the path of the object carrying it
    Template,
    Clip,
    Event,
};

const char* fieldKindName(FieldKind kind);

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Integer;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Real;
};
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Flag;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::Text;
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vector;
};
template <>
struct FieldTraits<Quat> {
    static constexpr FieldKind kind = FieldKind::Rotation;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Colour;
};
template <>
struct FieldTraits<ObjectRef> {
    static constexpr FieldKind kind = FieldKind::Object;
};
template <>
struct FieldTraits<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::Template;
};
template <>
struct FieldTraits<ClipRef> {
    static constexpr FieldKind kind = FieldKind::Clip;
};
template <>
struct FieldTraits<EventBinding> {
    static constexpr FieldKind kind = FieldKind::Event;
};
template <class C>
struct FieldTraits<ComponentRef<C>> {
    static constexpr FieldKind kind = FieldKind::Component;
};

// What the loader and the console need of one field. Addresses point at the value itself, or for
// component references at its ComponentRefBase.
struct FieldInfo {
    std::string name;
    FieldKind kind{};
    bool array = false;
    // For FieldKind::Component: the class the referenced object must carry, and a test for it.
    std::function<std::string()> componentType;
    std::function<bool(const Component&)> isComponent;
    std::function<void*(Component&)> address;                // scalars
    std::function<void(Component&, std::size_t)> resize;     // arrays
    std::function<std::size_t(Component&)> size;             // arrays
    std::function<void*(Component&, std::size_t)> element;   // arrays
    std::function<void(const Component&, Component&)> copy;  // copying a template
    // Calls `fn` for every object handle the field holds (references, component references,
    // event targets), so a copy can point them at its own objects.
    std::function<void(Component&, const std::function<void(ObjectRef&)>&)> visitRefs;
    // Checks the value a scene file gave: empty when it is good, else why not.
    std::function<std::string(Component&)> check;
};

// A class static, or a field of a static record such as the global game state.
struct StaticFieldInfo {
    std::string name;
    FieldKind kind{};
    void* address = nullptr;
    std::function<void()> restore;  // back to the value it had when it was registered
};

struct ComponentType {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null for static records
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<StaticFieldInfo> statics;
    std::vector<std::pair<std::uint32_t, std::function<void(Component&, const MessageArg&)>>>
        messages;
    std::vector<std::pair<std::string, std::function<void(Component&)>>> operations;
    std::vector<std::pair<std::string, std::function<void()>>> staticOperations;
    std::function<void()> resetStatics;
    // Checks that weigh several fields together (a terrain's size by its grass density), run
    // once a scene file has set all of a component's fields: empty when good, else the field to
    // name and why.
    std::function<std::pair<std::string, std::string>(Component&)> checkWhole;
    // What a component takes of a budget every component of a scene file shares (a terrain's
    // height cells and grass clumps): each within its own cap can still sum past what a scene
    // may cost, so the file's whole sum is checked before anything is made of it.
    struct SceneCost {
        const char* budget;  // "grass clumps"
        double limit;        // for the whole file
        double amount;       // this component's share
        const char* field;   // the field to name
    };
    std::function<std::vector<SceneCost>(const Component&)> sceneCosts;

    const FieldInfo* field(std::string_view n) const;
    const StaticFieldInfo* staticField(std::string_view n) const;
    const std::function<void(Component&)>* operation(std::string_view n) const;
    const std::function<void()>* staticOperation(std::string_view n) const;
    const std::function<void(Component&, const MessageArg&)>* handler(MessageId id) const {
        for (auto& [mid, fn] : messages)
            if (mid == id.value())
                return &fn;
        return nullptr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    ComponentType& add(std::string name);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index cppType) const;
    // The type given to components of a class nobody registered (test probes, engine internals).
    static const ComponentType& unregistered();
    const std::vector<std::unique_ptr<ComponentType>>& all() const { return types_; }
    // Every registered record and class static back to its start value (a fresh game run, and
    // every test).
    void resetStatics() const;

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
};

template <class C>
struct IsComponentRef : std::false_type {};
template <class C>
struct IsComponentRef<ComponentRef<C>> : std::true_type {
    using Target = C;
};

// The registered name of a component class, set when the class registers.
// A function-local static: a template's static data member may be initialised after the
// registration that sets it.
template <class C>
std::string& componentName() {
    static std::string name;
    return name;
}

// Used by a type's `describe` to declare what the registry knows of it.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class V>
    TypeBuilder& field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.copy = [member](const Component& src, Component& dst) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        if constexpr (isVector<V>::value && !std::is_same_v<V, EventBinding>) {
            using E = typename V::value_type;
            f.array = true;
            fillKind<E>(f);
            f.resize = [member](Component& c, std::size_t n) {
                (static_cast<T&>(c).*member).resize(n);
            };
            f.size = [member](Component& c) { return (static_cast<T&>(c).*member).size(); };
            f.element = [member](Component& c, std::size_t i) -> void* {
                return elementAddress(&(static_cast<T&>(c).*member)[i]);
            };
            if constexpr (holdsRefs<E>()) {
                f.visitRefs = [member](Component& c, const std::function<void(ObjectRef&)>& fn) {
                    for (auto& e : static_cast<T&>(c).*member) visitOne(e, fn);
                };
            }
        } else {
            fillKind<V>(f);
            f.address = [member](Component& c) -> void* {
                return elementAddress(&(static_cast<T&>(c).*member));
            };
            if constexpr (holdsRefs<V>()) {
                f.visitRefs = [member](Component& c, const std::function<void(ObjectRef&)>& fn) {
                    visitOne(static_cast<T&>(c).*member, fn);
                };
            }
        }
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A plain value inside a member struct, authored as a field of the component itself (a
    // look-control's settings set on the movement component that owns it).
    template <class S, class V>
    TypeBuilder& field(std::string name, S T::*outer, V S::*inner) {
        static_assert(!isVector<V>::value && !holdsRefs<V>(), "plain values only");
        FieldInfo f;
        f.name = std::move(name);
        fillKind<V>(f);
        f.copy = [outer, inner](const Component& src, Component& dst) {
            (static_cast<T&>(dst).*outer).*inner = (static_cast<const T&>(src).*outer).*inner;
        };
        f.address = [outer, inner](Component& c) -> void* {
            return &((static_cast<T&>(c).*outer).*inner);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A plain value or reference reached through `access` (a T& to a V&) rather than a member
    // of its own: one element of a member array, authored under a name a table gives it.
    template <class V, class Access>
    TypeBuilder& fieldAt(std::string name, Access access) {
        static_assert(!isVector<V>::value, "one value, not an array");
        FieldInfo f;
        f.name = std::move(name);
        fillKind<V>(f);
        f.copy = [access](const Component& src, Component& dst) {
            V& to = access(static_cast<T&>(dst));
            to = access(const_cast<T&>(static_cast<const T&>(src)));
        };
        f.address = [access](Component& c) -> void* {
            return elementAddress(&access(static_cast<T&>(c)));
        };
        if constexpr (holdsRefs<V>()) {
            f.visitRefs = [access](Component& c, const std::function<void(ObjectRef&)>& fn) {
                visitOne(access(static_cast<T&>(c)), fn);
            };
        }
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A check of the field registered last, run once a scene file has set it (see
    // FieldInfo::check).
    TypeBuilder& check(std::function<std::string(Component&)> fn) {
        type_.fields.back().check = std::move(fn);
        return *this;
    }

    // Its shares of the budgets a scene file's components share (ComponentType::sceneCosts).
    TypeBuilder& sceneCosts(std::function<std::vector<ComponentType::SceneCost>(const T&)> fn) {
        type_.sceneCosts = [fn = std::move(fn)](const Component& c) {
            return fn(static_cast<const T&>(c));
        };
        return *this;
    }

    // A check of the whole component (see ComponentType::checkWhole).
    TypeBuilder& checkWhole(std::function<std::pair<std::string, std::string>(T&)> fn) {
        type_.checkWhole = [fn = std::move(fn)](Component& c) { return fn(static_cast<T&>(c)); };
        return *this;
    }

    // A class static. Its value now, at registration (program start), is its start value, which
    // TypeRegistry::resetStatics brings back.
    template <class V>
    TypeBuilder& staticField(std::string name, V* address) {
        V start = *address;
        type_.statics.push_back({std::move(name), FieldTraits<V>::kind, elementAddress(address),
                                 [address, start] { *address = start; }});
        return *this;
    }

    // A named message; the handler takes nothing, an integer, a real or a payload type (such as
    // a contact record).
    template <class... A>
    TypeBuilder& message(std::string_view name, void (T::*handler)(A...)) {
        static_assert(sizeof...(A) <= 1, "a message handler takes at most one argument");
        MessageId id(name);
        type_.messages.emplace_back(id.value(), [handler](Component& c, const MessageArg& arg) {
            T& self = static_cast<T&>(c);
            if constexpr (sizeof...(A) == 0) {
                (self.*handler)();
            } else {
                using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
                if constexpr (std::is_same_v<Arg, int>)
                    (self.*handler)(arg.integer);
                else if constexpr (std::is_same_v<Arg, float>)
                    (self.*handler)(arg.real);
                else
                    (self.*handler)(arg.payloadOr<Arg>());
            }
        });
        return *this;
    }

    TypeBuilder& operation(std::string name, void (T::*op)()) {
        type_.operations.emplace_back(std::move(name),
                                      [op](Component& c) { (static_cast<T&>(c).*op)(); });
        return *this;
    }

    // An operation made at registration (one a table names).
    TypeBuilder& operation(std::string name, std::function<void(T&)> op) {
        type_.operations.emplace_back(
            std::move(name), [op = std::move(op)](Component& c) { op(static_cast<T&>(c)); });
        return *this;
    }

    TypeBuilder& staticOperation(std::string name, void (*op)()) {
        type_.staticOperations.emplace_back(std::move(name), op);
        return *this;
    }

    // Resets what the registry cannot: statics that are not registered fields.
    TypeBuilder& resetStatics(void (*fn)()) {
        type_.resetStatics = fn;
        return *this;
    }

private:
    template <class V>
    struct isVector : std::false_type {};
    template <class E, class A>
    struct isVector<std::vector<E, A>> : std::true_type {};

    template <class E>
    static void fillKind(FieldInfo& f) {
        f.kind = FieldTraits<E>::kind;
        if constexpr (IsComponentRef<E>::value) {
            using C = typename IsComponentRef<E>::Target;
            // Looked up when used: the target class may register after this one.
            f.componentType = [] { return componentName<C>(); };
            f.isComponent = [](const Component& c) {
                return dynamic_cast<const C*>(&c) != nullptr;
            };
        }
    }

    template <class E>
    static void* elementAddress(E* e) {
        if constexpr (IsComponentRef<E>::value)
            return static_cast<ComponentRefBase*>(e);
        else
            return e;
    }
    template <class E>
    static constexpr bool holdsRefs() {
        return std::is_same_v<E, ObjectRef> || std::is_same_v<E, EventBinding> ||
               IsComponentRef<E>::value;
    }
    template <class E>
    static void visitOne(E& e, const std::function<void(ObjectRef&)>& fn) {
        if constexpr (std::is_same_v<E, ObjectRef>)
            fn(e);
        else if constexpr (std::is_same_v<E, EventBinding>)
            for (auto& call : e) fn(call.target);
        else
            fn(e.object);
    }

    ComponentType& type_;
};

template <class T>
bool registerComponent(const char* name) {
    componentName<T>() = name;
    ComponentType& type = TypeRegistry::instance().add(name);
    type.cppType = typeid(T);
    type.create = [] { return std::make_unique<T>(); };
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> builder(type);
    T::describe(builder);
    return true;
}

// A record of statics only (no instances), such as the global game state.
template <class T>
bool registerRecord(const char* name) {
    ComponentType& type = TypeRegistry::instance().add(name);
    TypeBuilder<T> builder(type);
    T::describe(builder);
    return true;
}

}  // namespace wattle

// In the component's .cpp file. The class has `static void describe(TypeBuilder<Class>&)`.
#define WATTLE_COMPONENT(Class) \
    static const bool Class##_registered_ = ::wattle::registerComponent<Class>(#Class)
#define WATTLE_RECORD(Class) \
    static const bool Class##_registered_ = ::wattle::registerRecord<Class>(#Class)
