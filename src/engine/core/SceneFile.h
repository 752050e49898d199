#pragma once
// Scene and template files: JSON bound to components through the type registry by field name.
//
// A scene file:    { "objects": [OBJECT...], "templates": { "NAME": OBJECT, ... } }
// A template file: OBJECT (its own "templates" section allowed too)
// OBJECT: { "name": "Player", "tag": "Player", "shown": true,
//           "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//           "template": "NAME" (copies a template here; the keys above override its root),
//           "components": [ { "type": "Class", "enabled": true, "Field": value, ... } ],
//           "children": [OBJECT...] }
// Field values by kind: integer, real, flag (true/false), text, vector [x,y,z], rotation (Euler
// [x,y,z]), colour [r,g,b] or [r,g,b,a], object reference ("Root/Child/..." from the file's top
// objects, or null), component reference (the path of the object carrying it), template
// reference (a name from the file's "templates" or assets/templates, or null), clip reference
// (a clip name, or null), event binding ([{"target": path, "component": "Class",
// "operation": "Name"}]), and arrays of each.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"

namespace wattle {

class World;
class SceneManager;
class SceneObject;

// The stored objects of a scene file, not yet in the scene. Dropped with this object unless
// taken.
class SceneBuild {
public:
    ~SceneBuild();
    std::vector<ObjectRef> roots;
    std::vector<ObjectRef> localTemplates;
    // Hands the roots over (to be adopted into the scene); the local templates stay owned here.
    std::vector<SceneObject*> takeRoots();
};

// Content text as an error line echoes it (names, paths, values): cut to about 200 bytes, its
// head and its tail, so one huge name still gives one short line.
std::string cutEchoedText(std::string text);

// Builds a whole scene file into stored objects. Throws ContentError naming the file, the object
// and the field; on a throw nothing built is left behind.
std::unique_ptr<SceneBuild> buildSceneFile(World& world, SceneManager& scenes,
                                           const std::string& file, const std::string& text);

// What a file built, counted against the limits per file: its own objects and components,
// template copies counted whole, and the stored trees of the template files it names (with
// what those named in turn).
struct BuildCost {
    std::size_t objects = 0;
    std::size_t components = 0;
};

// Builds a template file into one stored object tree; `name` is the template's name, registered
// with the scene manager before references are resolved so templates may refer to themselves.
SceneObject& buildTemplateFile(World& world, SceneManager& scenes, const std::string& name,
                               const std::string& file, const std::string& text,
                               std::vector<ObjectRef>& localTemplates, BuildCost* cost = nullptr);

}  // namespace wattle
