#pragma once
// Registered fields read and written by kind, for the console and the state dump.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/console/ConsoleParser.h"
#include "engine/core/Result.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class SceneObject;

// The shortest decimal that reads back as `f`, so 3.3f prints as 3.3 and not 3.2999999523.
double shortReal(float f);

// A value as JSON: numbers, true/false, text, [x, y, z] (rotations as Euler degrees),
// [r, g, b, a], object paths ("Root/Child") or null, clip and template names, event calls.
nlohmann::ordered_json fieldToJson(FieldKind kind, const void* address);
nlohmann::ordered_json componentFieldToJson(const FieldInfo& field, Component& component);

// The scene object a reference field points at (object or component reference), or null.
SceneObject* referencedObject(FieldKind kind, const void* address);

// Integers, reals, flags and text as console values; false for other kinds.
bool readScalar(FieldKind kind, const void* address, ConsoleValue& out);
// Sets an integer, real, flag or text field; the value must fit the kind.
Result<> writeScalar(FieldKind kind, void* address, const ConsoleValue& value);
// Whether the console can compare or set a field of that kind.
bool isScalarKind(FieldKind kind);
// "a real", "an integer", "an object reference": for messages.
std::string aKind(FieldKind kind);

}  // namespace wattle
