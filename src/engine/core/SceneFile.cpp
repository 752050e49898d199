#include "engine/core/SceneFile.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace wattle {

using nlohmann::json;

namespace {

// Any other key in an object is an error, so a misspelt one is reported instead of ignored.
// "templates" is not listed, which is why buildTemplateFile removes that section before building
// its root.
const std::set<std::string> kObjectKeys = {
    "name", "tag", "shown", "position", "rotation", "scale", "template", "components", "children"};

class Builder {
public:
    Builder(World& world, SceneManager& scenes, std::string file)
        : world_(world), scenes_(scenes), file_(std::move(file)) {}

    // Anything built and not handed over is removed again, so a failed build leaves nothing.
    ~Builder() {
        if (committed_)
            return;
        // Newest first, so a copy goes before the local template it was made from. The list holds
        // only objects made without a parent; one that has gained a parent or left storage since
        // is not touched.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (SceneObject* o = it->get(); o && o->stored() && !o->parent())
                world_.destroyStored(*o);
    }

    // The file's "templates" section, built first so the objects may copy or refer to them.
    void buildLocalTemplates(const json& doc, std::vector<ObjectRef>& out) {
        if (!doc.contains("templates"))
            return;
        const json& t = doc["templates"];
        if (!t.is_object())
            fail("", "templates", "must be an object of named templates");
        // All names are noted before the first template is built, so completeTemplate can tell a
        // local template that is not finished yet from a name that is unknown.
        for (auto& [name, obj] : t.items()) declared_.insert(name);
        // nlohmann::json walks object keys in sorted order by default, so a template can copy
        // another one whose name sorts before its own.
        for (auto& [name, obj] : t.items()) {
            SceneObject& root = buildObject(obj, nullptr, "");
            // Object paths inside a template start at its own root, so they are resolved here with
            // that root as the whole scope, before anything can copy the template. References to
            // templates wait for resolveAll, since they may name a template built later.
            setScope({&root});
            resolveObjectRefs();
            local_[name] = ObjectRef(&root);
            out.push_back(ObjectRef(&root));
        }
    }

    // Builds one object tree; references are noted and resolved later.
    SceneObject& buildObject(const json& j, SceneObject* parent, const std::string& parentPath) {
        if (!j.is_object())
            fail(parentPath, "", "an object must be a JSON object");
        // The name is read leniently first, so that the errors below have a path to show; a name
        // that is not text is refused after the key check.
        std::string name = j.contains("name") && j["name"].is_string()
                               ? j["name"].get<std::string>()
                               : std::string();
        std::string shownName = name.empty() ? std::string("(unnamed)") : name;
        std::string path = parentPath.empty() ? shownName : parentPath + "/" + shownName;
        for (auto& [key, value] : j.items())
            if (!kObjectKeys.count(key))
                fail(path, key, "unknown key");
        if (j.contains("name") && !j["name"].is_string())
            fail(path, "name", "must be text");

        SceneObject* o = nullptr;
        if (j.contains("template")) {
            const json& t = j["template"];
            if (!t.is_string())
                fail(path, "template", "must be a template name");
            SceneObject& source = completeTemplate(t.get<std::string>(), path, "template");
            // The whole copied tree is counted before the copy is made, so a template that would
            // break the limits costs no objects.
            count(source, path, "template");
            o = &world_.copyStored(source, parent);
            if (!name.empty())
                o->setName(name);
            // Without a name in the file the copy keeps its template's name, so the path is formed
            // again. Under "Level", a nameless copy of a template whose root is "Crate" changes
            // from "Level/(unnamed)" to "Level/Crate" in later errors.
            path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
        } else {
            if (name.empty())
                fail(path, "name", "every object needs a name");
            countOne(1, 0, path, "name");
            o = &world_.createStoredObject(name, parent);
        }
        // Recorded at once, so that a failure in any later step still finds the tree. Children are
        // not recorded, as they hang under a root that is.
        if (!parent)
            created_.push_back(ObjectRef(o));

        // Each key is applied only when present, so a copied template keeps its own value for
        // whatever the file leaves out.
        if (j.contains("tag"))
            o->setTag(text(j["tag"], path, "tag"));
        if (j.contains("shown"))
            o->setShown(flag(j["shown"], path, "shown"));
        if (j.contains("position"))
            o->setLocalPosition(vec3(j["position"], path, "position"));
        if (j.contains("rotation"))
            o->setLocalRotation(Quat::fromEuler(vec3(j["rotation"], path, "rotation")));
        if (j.contains("scale"))
            o->setLocalScale(vec3(j["scale"], path, "scale"));

        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array())
                fail(path, "components", "must be an array");
            for (const json& c : cs) bindComponent(*o, path, c);
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array())
                fail(path, "children", "must be an array");
            // These children are added beside those a copied template brought along. The recursion
            // passes the path down, so an error deep in the tree names the full path.
            for (const json& c : ch) buildObject(c, o, path);
        }
        return *o;
    }

    // Gives a scope to the references that have none yet; findPath looks for the first part of a
    // path among these roots. It must run after the trees are built and before resolveObjectRefs,
    // or paths would find nothing.
    void setScope(const std::vector<SceneObject*>& scope) {
        for (auto& p : pending_)
            if (p.scope.empty())
                p.scope = scope;
    }

    // Every noted reference, now that every object of the file exists.
    void resolveAll() {
        resolveObjectRefs();
        // Resolving may build further template files, so this comes after the object references of
        // this file are complete.
        for (auto& t : pendingTemplates_) resolveTemplate(t);
        pendingTemplates_.clear();
    }

    // To be called after the last step that can fail. From then on the destructor leaves the trees
    // alone and the caller has to see to them.
    void commit() { committed_ = true; }

    [[noreturn]] void fail(const std::string& object, const std::string& field,
                           const std::string& message) {
        // The three parts are cut one by one, so a huge name cannot push the message out of the
        // line.
        throw ContentError(file_, cutEchoedText(object), cutEchoedText(field),
                           cutEchoedText(message));
    }

    // Finished templates of this file by name. Lookups try this map before asking the
    // SceneManager, so a local template hides one of the same name under assets.
    std::map<std::string, ObjectRef> local_;

    // The budgets the scene's components share, summed over everything the scene will hold,
    // template copies included.
    void checkSceneCosts(const std::vector<SceneObject*>& roots) {
        std::map<std::string, double> used;
        std::vector<std::pair<const SceneObject*, std::string>> open;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            open.push_back({*it, (*it)->name()});
        while (!open.empty()) {
            auto [o, path] = open.back();
            open.pop_back();
            for (const auto& c : o->components()) {
                const ComponentType& type = c->type();
                if (!type.sceneCosts)
                    continue;
                for (const ComponentType::SceneCost& cost : type.sceneCosts(*c)) {
                    double& sum = used[cost.budget];
                    sum += cost.amount;
                    if (sum > cost.limit)
                        fail(path, type.name + "." + cost.field,
                             "brings the scene's " + std::string(cost.budget) + " to " +
                                 std::to_string(static_cast<long long>(sum)) +
                                 "; a scene holds at most " +
                                 std::to_string(static_cast<long long>(cost.limit)));
                }
            }
            const auto& children = o->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                open.push_back({*it, path + "/" + (*it)->name()});
        }
    }

    BuildCost cost() const { return {objects_, components_}; }

private:
    // A reference waiting for its target. The address points into the component itself, so the
    // component must stay where it is until the reference is resolved. The JSON value is kept as a
    // copy, and the path and field name are there for error messages.
    struct PendingRef {
        Component* component;
        const FieldInfo* field;
        void* address;
        json value;
        std::string objectPath;
        std::string fieldName;
        // Roots in which the path is looked up; empty until setScope fills it.
        std::vector<SceneObject*> scope;
    };

    SceneObject& completeTemplate(const std::string& name, const std::string& path,
                                  const std::string& field) {
        auto it = local_.find(name);
        if (it != local_.end())
            return *it->second.get();
        if (declared_.count(name))
            fail(path, field, "template \"" + name + "\" is copied before it is declared");
        checkName(name, "template", path, field);
        if (!scenes_.templateExists(name))
            fail(path, field, "unknown template \"" + name + "\"");
        if (scenes_.templateBuilding(name))
            fail(path, field, "template \"" + name + "\" copies itself");
        SceneObject& tree = scenes_.templateByName(name);
        countStored(name, path, field);
        return tree;
    }

    void bindComponent(SceneObject& o, const std::string& path, const json& j) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(path, "components", "each component needs a \"type\"");
        std::string typeName = j["type"].get<std::string>();
        const ComponentType* type = TypeRegistry::instance().find(typeName);
        // A registered type without a create function cannot be made from a file and is reported
        // like an unknown one.
        if (!type || !type->create)
            fail(path, "type", "unknown component type \"" + typeName + "\"");
        // On a copied template, a component of the same type already there is overridden.
        Component* c = nullptr;
        // Only the fields named in the entry are written to a component found here; the rest keep
        // the values they had. Two entries of one type on the same object therefore end up in one
        // component.
        for (auto& existing : o.components())
            if (&existing->type() == type)
                c = existing.get();
        if (!c) {
            countOne(0, 1, path, "components");
            c = o.addComponent(typeName);
        }
        for (auto& [key, value] : j.items()) {
            if (key == "type")
                continue;
            if (key == "enabled") {
                c->setEnabled(flag(value, path, "enabled"));
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f)
                fail(path, key, "unknown field of " + typeName);
            bindField(*c, *f, value, path, typeName + "." + key);
            // The check runs right after its own field is bound, so the error can name that field.
            // Object, component, template and event fields are merely noted at this point and get
            // their values later.
            if (f->check)
                if (std::string why = f->check(*c); !why.empty())
                    fail(path, typeName + "." + key, why);
        }
        // Rules that span several fields wait until all keys are bound, so they do not depend on
        // the order of the keys. An empty reason means the component passed.
        if (type->checkWhole)
            if (auto [field, why] = type->checkWhole(*c); !why.empty())
                fail(path, typeName + "." + field, why);
    }

    // What the file builds is counted against its limits before it is built.
    void countOne(std::size_t objects, std::size_t components, const std::string& path,
                  const std::string& field) {
        // The totals run over the whole file, its local templates included. They are raised first
        // and compared afterwards, so reaching a limit exactly is allowed and one more is refused.
        objects_ += objects;
        components_ += components;
        if (objects_ > kMaxObjectsPerFile)
            fail(path, field,
                 "the file builds more than " + std::to_string(kMaxObjectsPerFile) + " objects");
        if (components_ > kMaxComponentsPerFile)
            fail(path, field,
                 "the file builds more than " + std::to_string(kMaxComponentsPerFile) +
                     " components");
    }
    void count(const SceneObject& tree, const std::string& path, const std::string& field) {
        std::size_t objects = 0, components = 0;
        // An explicit stack walks the tree without recursion. A root with two children that carry
        // one component each counts as 3 objects and 2 components.
        std::vector<const SceneObject*> open{&tree};
        while (!open.empty()) {
            const SceneObject* o = open.back();
            open.pop_back();
            ++objects;
            components += o->components().size();
            for (const SceneObject* c : o->children()) open.push_back(c);
        }
        countOne(objects, components, path, field);
    }

    void bindField(Component& c, const FieldInfo& f, const json& v, const std::string& path,
                   const std::string& fieldName) {
        if (!f.array) {
            bindValue(c, f, f.address(c), v, path, fieldName);
            return;
        }
        if (!v.is_array())
            fail(path, fieldName, std::string("must be an array of ") + fieldKindName(f.kind));
        // The length is checked before the resize, so an oversized array in the file never causes
        // the allocation.
        if (v.size() > kMaxArrayElements)
            fail(path, fieldName,
                 "holds " + std::to_string(v.size()) + " values; at most " +
                     std::to_string(kMaxArrayElements));
        // The array takes the length given in the file: a template's five elements become two if
        // the file lists two. Resizing comes before binding because reference elements are noted
        // by address, and growing the array could move them.
        f.resize(c, v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            bindValue(c, f, f.element(c, i), v[i], path, fieldName + "[" + std::to_string(i) + "]");
    }

    // Writes plain values through addr straight away and queues references. The casts check
    // nothing, so the kind in the type registry must match the real C++ type of the field.
    void bindValue(Component& c, const FieldInfo& f, void* addr, const json& v,
                   const std::string& path, const std::string& field) {
        switch (f.kind) {
            case FieldKind::Integer:
                *static_cast<int*>(addr) = integer(v, path, field);
                break;
            case FieldKind::Real:
                *static_cast<float*>(addr) = real(v, path, field);
                break;
            case FieldKind::Flag:
                *static_cast<bool*>(addr) = flag(v, path, field);
                break;
            case FieldKind::Text:
                *static_cast<std::string*>(addr) = text(v, path, field);
                break;
            case FieldKind::Vector:
                *static_cast<Vec3*>(addr) = vec3(v, path, field);
                break;
            case FieldKind::Rotation:
                *static_cast<Quat*>(addr) = Quat::fromEuler(vec3(v, path, field));
                break;
            case FieldKind::Colour:
                *static_cast<Color*>(addr) = colour(v, path, field);
                break;
            case FieldKind::Clip: {
                if (v.is_null()) {
                    *static_cast<ClipRef*>(addr) = {};
                    break;
                }
                // A clip reference holds just the name, so it can be checked and stored now; no
                // object has to exist for it.
                std::string name = text(v, path, field);
                checkName(name, "clip", path, field);
                if (!scenes_.clipExists(name))
                    fail(path, field, "unknown clip \"" + name + "\"");
                *static_cast<ClipRef*>(addr) = ClipRef{name};
                break;
            }
            case FieldKind::Template:
                if (!v.is_null() && !v.is_string())
                    fail(path, field, "must be a template name or null");
                // Only the shape is checked here. The name is looked up in resolveTemplate, so it
                // may belong to a local template further on or to the template being built.
                pendingTemplates_.push_back({&c, &f, addr, v, path, field, {}});
                break;
            case FieldKind::Object:
            case FieldKind::Component:
                if (!v.is_null() && !v.is_string())
                    fail(path, field, "must be an object path or null");
                pending_.push_back({&c, &f, addr, v, path, field, {}});
                break;
            case FieldKind::Event:
                if (!v.is_array())
                    fail(path, field, "must be an array of {target, component, operation}");
                // The keys of each call are checked now, but not the types of their values; target
                // and text do that when the event is resolved.
                for (const json& call : v) {
                    if (!call.is_object() || !call.contains("target") ||
                        !call.contains("component") || !call.contains("operation"))
                        fail(path, field,
                             "each call needs \"target\", \"component\" and \"operation\"");
                    for (auto& [key, value] : call.items())
                        if (key != "target" && key != "component" && key != "operation")
                            fail(path, field, "unknown key \"" + key + "\" in an event call");
                }
                pending_.push_back({&c, &f, addr, v, path, field, {}});
                break;
        }
    }

    // Looks a path up from the given roots. For "Player/Hand/Sword" the root must be named
    // "Player" and findChild gets "Hand/Sword"; a path without a slash is the root itself.
    SceneObject* findPath(const std::string& p, const std::vector<SceneObject*>& scope) {
        std::size_t slash = p.find('/');
        std::string first = p.substr(0, slash);
        for (SceneObject* r : scope) {
            if (r->name() != first)
                continue;
            if (slash == std::string::npos)
                return r;
            // When several roots share the name, a miss below one of them moves on to the next, so
            // the first root that has the rest of the path wins.
            if (SceneObject* found = r->findChild(p.substr(slash + 1)))
                return found;
        }
        return nullptr;
    }

    SceneObject& target(const PendingRef& r, const json& pathValue) {
        // Object and component fields were checked for text when noted, but the target of an event
        // call reaches this point unchecked.
        if (!pathValue.is_string())
            fail(r.objectPath, r.fieldName, "must be an object path");
        std::string p = pathValue.get<std::string>();
        SceneObject* o = findPath(p, r.scope);
        if (!o)
            fail(r.objectPath, r.fieldName, "no object at \"" + p + "\"");
        return *o;
    }

    void resolveObjectRefs() {
        for (PendingRef& r : pending_) {
            switch (r.field->kind) {
                // Null is stored as an empty reference, which also clears one that came with a
                // copied template.
                case FieldKind::Object:
                    *static_cast<ObjectRef*>(r.address) =
                        r.value.is_null() ? ObjectRef() : ObjectRef(&target(r, r.value));
                    break;
                case FieldKind::Component: {
                    auto* ref = static_cast<ComponentRefBase*>(r.address);
                    if (r.value.is_null()) {
                        ref->object = {};
                        break;
                    }
                    SceneObject& o = target(r, r.value);
                    bool has = false;
                    // The reference stores the object and not the component, so the component has
                    // to be proved present here, while the file, object and field can still be
                    // named in the error.
                    for (auto& c : o.components()) has = has || r.field->isComponent(*c);
                    if (!has)
                        fail(r.objectPath, r.fieldName,
                             "object \"" + r.value.get<std::string>() + "\" has no " +
                                 r.field->componentType());
                    ref->object = ObjectRef(&o);
                    break;
                }
                case FieldKind::Event: {
                    auto* binding = static_cast<EventBinding*>(r.address);
                    // The list in the file replaces the calls a copied template brought; an empty
                    // array removes them all.
                    binding->clear();
                    for (const json& call : r.value) {
                        SceneObject& o = target(r, call["target"]);
                        std::string cls = text(call["component"], r.objectPath, r.fieldName);
                        std::string op = text(call["operation"], r.objectPath, r.fieldName);
                        const ComponentType* t = TypeRegistry::instance().find(cls);
                        if (!t)
                            fail(r.objectPath, r.fieldName, "unknown class \"" + cls + "\"");
                        // The operation is checked against the class and the class against the
                        // object, so a wrong name fails at load and not when the event fires.
                        if (!t->operation(op))
                            fail(r.objectPath, r.fieldName,
                                 cls + " has no operation \"" + op + "\"");
                        bool has = false;
                        for (auto& c : o.components()) has = has || &c->type() == t;
                        if (!has)
                            fail(r.objectPath, r.fieldName,
                                 "object \"" + call["target"].get<std::string>() + "\" has no " +
                                     cls);
                        binding->push_back({ObjectRef(&o), cls, op});
                    }
                    break;
                }
                default:
                    break;
            }
        }
        // Emptied after each local template, so the next one resolves only its own references
        // against its own root.
        pending_.clear();
    }

    void resolveTemplate(const PendingRef& r) {
        auto* ref = static_cast<TemplateRef*>(r.address);
        if (r.value.is_null()) {
            *ref = {};
            return;
        }
        std::string name = r.value.get<std::string>();
        auto it = local_.find(name);
        if (it != local_.end()) {
            *ref = TemplateRef{it->second, name};
            return;
        }
        checkName(name, "template", r.objectPath, r.fieldName);
        if (!scenes_.templateExists(name))
            fail(r.objectPath, r.fieldName, "unknown template \"" + name + "\"");
        *ref = TemplateRef{ObjectRef(&scenes_.templateByName(name)), name};
        countStored(name, r.objectPath, r.fieldName);
    }

    // A template file this file names is built and kept while the scene is: its whole cost
    // counts here once, so many files each under the limits cannot add up past them.
    void countStored(const std::string& name, const std::string& path, const std::string& field) {
        if (!stored_.insert(name).second)
            return;
        BuildCost c = scenes_.templateCost(name);
        countOne(c.objects, c.components, path, field);
    }

    // Names reach files under assets/, so one that is a path is refused before any lookup.
    void checkName(const std::string& name, const char* kind, const std::string& path,
                   const std::string& field) {
        if (std::string why = SceneManager::nameProblem(name); !why.empty())
            fail(path, field, std::string("unknown ") + kind + " \"" + name + "\" (" + why + ")");
    }

    std::string text(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_string())
            fail(path, field, "must be text");
        return v.get<std::string>();
    }
    bool flag(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_boolean())
            fail(path, field, "must be true or false");
        return v.get<bool>();
    }
    // Whole numbers beyond the field's 32 bits are refused, never cut.
    int integer(const json& v, const std::string& path, const std::string& field) {
        // A value stored as unsigned is compared as unsigned, since one above the 64-bit signed
        // range could turn negative if read as signed. So 4000000000 is refused and -5 fits, while
        // 2.0 is not an integer to the JSON library and gets the other message.
        bool fits = v.is_number_integer() &&
                    (v.is_number_unsigned()
                         ? v.get<std::uint64_t>() <=
                               static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                         : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                               v.get<std::int64_t>() <= std::numeric_limits<int>::max());
        if (!v.is_number_integer())
            fail(path, field, "must be an integer");
        if (!fits)
            fail(path, field, "integer " + v.dump() + " is beyond the range of a 32-bit integer");
        return static_cast<int>(v.get<std::int64_t>());
    }
    // Reals beyond float range would become infinity; refused.
    float real(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_number())
            fail(path, field, "must be a number");
        double d = v.get<double>();
        // Compared as a double, before narrowing: 1e39 is finite as a double but larger than the
        // greatest float, about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            fail(path, field, "number " + v.dump() + " is beyond the range of a real");
        return static_cast<float>(d);
    }
    Vec3 vec3(const json& v, const std::string& path, const std::string& field) {
        // The shape is checked as a whole first, so a wrong one gives a single message; real then
        // checks the range of each number.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number())
            fail(path, field, "must be three numbers [x, y, z]");
        return {real(v[0], path, field), real(v[1], path, field), real(v[2], path, field)};
    }
    Color colour(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            fail(path, field, "must be [r, g, b] or [r, g, b, a]");
        for (const json& e : v)
            if (!e.is_number())
                fail(path, field, "must be [r, g, b] or [r, g, b, a]");
        // Alpha defaults to 1, so [1, 0, 0] becomes (1, 0, 0, 1). Components are not limited to 0
        // to 1 here.
        return {real(v[0], path, field), real(v[1], path, field), real(v[2], path, field),
                v.size() == 4 ? real(v[3], path, field) : 1.0f};
    }

    World& world_;
    SceneManager& scenes_;
    std::string file_;
    std::set<std::string> declared_;
    std::vector<PendingRef> pending_;
    std::vector<PendingRef> pendingTemplates_;
    std::vector<ObjectRef> created_;
    bool committed_ = false;
    std::size_t objects_ = 0, components_ = 0;  // built so far, copies counted whole
    std::set<std::string> stored_;              // template files counted
};

json parse(const std::string& file, const std::string& text) {
    return parseContentJson(file, text);
}

}  // namespace

std::unique_ptr<SceneBuild> buildSceneFile(World& world, SceneManager& scenes,
                                           const std::string& file, const std::string& text) {
    json doc = parse(file, text);
    if (!doc.is_object())
        throw ContentError(file, "", "", "a scene file must be a JSON object");
    for (auto& [key, value] : doc.items())
        if (key != "objects" && key != "templates")
            throw ContentError(file, "", key,
                               "unknown key (a scene has \"objects\" and \"templates\")");
    auto build = std::make_unique<SceneBuild>();
    Builder b(world, scenes, file);
    b.buildLocalTemplates(doc, build->localTemplates);
    std::vector<SceneObject*> roots;
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array())
            b.fail("", "objects", "must be an array");
        for (const json& o : doc["objects"]) roots.push_back(&b.buildObject(o, nullptr, ""));
    }
    b.setScope(roots);
    b.resolveAll();
    b.checkSceneCosts(roots);
    b.commit();
    for (SceneObject* r : roots) build->roots.push_back(ObjectRef(r));
    return build;
}

SceneObject& buildTemplateFile(World& world, SceneManager& scenes, const std::string& name,
                               const std::string& file, const std::string& text,
                               std::vector<ObjectRef>& localTemplates, BuildCost* cost) {
    json doc = parse(file, text);
    if (!doc.is_object())
        throw ContentError(file, "", "", "a template file must be one object");
    Builder b(world, scenes, file);
    std::vector<ObjectRef> locals;
    b.buildLocalTemplates(doc, locals);
    json object = doc;
    object.erase("templates");
    SceneObject& root = b.buildObject(object, nullptr, "");
    b.setScope({&root});
    // Cached before its references resolve, so the template may refer to itself.
    scenes.cacheTemplate(name, root);
    try {
        b.resolveAll();
    } catch (...) {
        scenes.uncacheTemplate(name);
        throw;
    }
    b.commit();
    localTemplates = std::move(locals);
    if (cost)
        *cost = b.cost();
    return root;
}

}  // namespace wattle
