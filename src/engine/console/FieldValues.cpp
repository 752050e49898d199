#include "engine/console/FieldValues.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "engine/core/SceneObject.h"

namespace wattle {

using Json = nlohmann::ordered_json;

double shortReal(float f) {
    if (f == 0)
        return 0;  // no "-0" in dumps
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

namespace {
Json vec(Vec3 v) {
    return Json::array({shortReal(v.x), shortReal(v.y), shortReal(v.z)});
}
Json pathOrNull(const ObjectRef& ref) {
    SceneObject* o = ref.get();
    return o ? Json(objectPath(*o)) : Json(nullptr);
}
}  // namespace

Json fieldToJson(FieldKind kind, const void* address) {
    switch (kind) {
        case FieldKind::Integer:
            return *static_cast<const int*>(address);
        case FieldKind::Real:
            return shortReal(*static_cast<const float*>(address));
        case FieldKind::Flag:
            return *static_cast<const bool*>(address);
        case FieldKind::Text:
            return *static_cast<const std::string*>(address);
        case FieldKind::Vector:
            return vec(*static_cast<const Vec3*>(address));
        case FieldKind::Rotation:
            return vec(static_cast<const Quat*>(address)->euler());
        case FieldKind::Colour: {
            const Color& c = *static_cast<const Color*>(address);
            return Json::array({shortReal(c.r), shortReal(c.g), shortReal(c.b), shortReal(c.a)});
        }
        case FieldKind::Object:
            return pathOrNull(*static_cast<const ObjectRef*>(address));
        case FieldKind::Component:
            return pathOrNull(static_cast<const ComponentRefBase*>(address)->object);
        case FieldKind::Template: {
            const TemplateRef& t = *static_cast<const TemplateRef*>(address);
            return t.get() ? Json(t.name) : Json(nullptr);
        }
        case FieldKind::Clip: {
            const ClipRef& c = *static_cast<const ClipRef*>(address);
            return c ? Json(c.name) : Json(nullptr);
        }
        case FieldKind::Event: {
            Json calls = Json::array();
            for (const EventCall& call : *static_cast<const EventBinding*>(address))
                calls.push_back({{"target", pathOrNull(call.target)},
                                 {"component", call.component},
                                 {"operation", call.operation}});
            return calls;
        }
    }
    return nullptr;
}

Json componentFieldToJson(const FieldInfo& field, Component& component) {
    if (!field.array)
        return fieldToJson(field.kind, field.address(component));
    Json out = Json::array();
    std::size_t n = field.size(component);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(fieldToJson(field.kind, field.element(component, i)));
    return out;
}

SceneObject* referencedObject(FieldKind kind, const void* address) {
    if (kind == FieldKind::Object)
        return static_cast<const ObjectRef*>(address)->get();
    if (kind == FieldKind::Component)
        return static_cast<const ComponentRefBase*>(address)->object.get();
    return nullptr;
}

std::string aKind(FieldKind kind) {
    std::string name = fieldKindName(kind);
    if (kind == FieldKind::Text)
        return name;
    bool vowel = name.find_first_of("aeiou") == 0;
    return (vowel ? "an " : "a ") + name;
}

bool isScalarKind(FieldKind kind) {
    return kind == FieldKind::Integer || kind == FieldKind::Real || kind == FieldKind::Flag ||
           kind == FieldKind::Text;
}

bool readScalar(FieldKind kind, const void* address, ConsoleValue& out) {
    switch (kind) {
        case FieldKind::Integer:
            out = ConsoleValue::ofInteger(*static_cast<const int*>(address));
            return true;
        case FieldKind::Real:
            out = ConsoleValue::ofReal(shortReal(*static_cast<const float*>(address)));
            return true;
        case FieldKind::Flag:
            out = ConsoleValue::ofFlag(*static_cast<const bool*>(address));
            return true;
        case FieldKind::Text:
            out = ConsoleValue::ofText(*static_cast<const std::string*>(address));
            return true;
        default:
            return false;
    }
}

Result<> writeScalar(FieldKind kind, void* address, const ConsoleValue& v) {
    using T = ConsoleValue::Type;
    switch (kind) {
        case FieldKind::Integer:
            if (v.type != T::Integer || v.integer < std::numeric_limits<int>::min() ||
                v.integer > std::numeric_limits<int>::max())
                return fail("takes a whole number, not " + v.toString());
            *static_cast<int*>(address) = static_cast<int>(v.integer);
            return {};
        case FieldKind::Real:
            if (!v.isNumber() || std::abs(v.real) > std::numeric_limits<float>::max())
                return fail("takes a number, not " + v.toString());
            *static_cast<float*>(address) = static_cast<float>(v.real);
            return {};
        case FieldKind::Flag:
            if (v.type != T::Flag)
                return fail("takes true or false, not " + v.toString());
            *static_cast<bool*>(address) = v.flag;
            return {};
        case FieldKind::Text:
            if (v.type != T::Text)
                return fail("takes text in double quotes, not " + v.toString());
            *static_cast<std::string*>(address) = v.text;
            return {};
        default:
            return fail("is " + aKind(kind) + "; the console sets only numbers, flags and text");
    }
}

}  // namespace wattle
