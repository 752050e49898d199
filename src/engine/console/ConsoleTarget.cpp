#include "engine/console/ConsoleTarget.h"

#include "engine/physics/Collider.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/audio/AudioService.h"
#include "engine/console/FieldValues.h"
#include "engine/console/GameWords.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/Contact.h"

namespace wattle {

namespace {

using Status = ConsoleResult::Status;

ConsoleResult ok() {
    return {};
}
// Reasons echo what was typed, so a huge line is cut to keep the error one short line.
ConsoleResult error(std::string why) {
    return {Status::Error, cutReason(std::move(why))};
}
ConsoleResult failed(std::string why) {
    return {Status::Failed, cutReason(std::move(why))};
}

// Reals compare within this; integers exactly.
constexpr double kTolerance = 1e-4;

bool holds(const ConsoleValue& a, CompareOp op, const ConsoleValue& b) {
    using T = ConsoleValue::Type;
    if (a.type == T::Text || a.type == T::Flag) {
        bool same = a.type == T::Text ? a.text == b.text : a.flag == b.flag;
        return op == CompareOp::Equal ? same : !same;
    }
    bool equal, less;
    if (a.type == T::Integer && b.type == T::Integer) {
        equal = a.integer == b.integer;
        less = a.integer < b.integer;
    } else {
        equal = std::fabs(a.real - b.real) <= kTolerance;
        less = !equal && a.real < b.real;
    }
    switch (op) {
        case CompareOp::Equal:
            return equal;
        case CompareOp::NotEqual:
            return !equal;
        case CompareOp::Less:
            return less;
        case CompareOp::LessEqual:
            return less || equal;
        case CompareOp::Greater:
            return !less && !equal;
        case CompareOp::GreaterEqual:
            return !less;
    }
    return false;
}

// The first component on the object with a registered text field named "text": its label.
std::string* labelText(SceneObject& object) {
    for (auto& c : object.components())
        if (const FieldInfo* f = c->type().field("text");
            f && f->kind == FieldKind::Text && !f->array)
            return static_cast<std::string*>(f->address(*c));
    return nullptr;
}

bool inSubtree(const SceneObject& o, const SceneObject& root) {
    return &o == &root || o.isDescendantOf(root);
}

// The shown object with the tag nearest to `from`, leaving out the player's own objects.
SceneObject* nearestTagged(World& world, const std::string& tag, Vec3 from,
                           const SceneObject* player) {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (SceneObject* o : world.findAllWithTag(tag)) {
        if (player && inSubtree(*o, *player))
            continue;
        float d = distance(o->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

}  // namespace

Result<> ConsoleHost::screenshot(const std::string&) {
    return fail("screenshot needs a windowed run");
}

ConsoleTarget::ConsoleTarget(ConsoleHost& host, std::ostream& out) : host_(host), out_(out) {
    clearLog();
}

void ConsoleTarget::clearLog() {
    logStart_ = Log::lines().size();
}

void ConsoleTarget::print(const std::string& text) {
    out_ << text << '\n';
    out_.flush();
    if (onPrint)
        onPrint(text);
}

void ConsoleTarget::noteState(const ConsoleCommand& command) {
    if (onStateCommand)
        onStateCommand(command.source);
}

// --- Names ---

Result<ConsoleTarget::Place> ConsoleTarget::findPlace(const std::string& name) const {
    Place place;
    auto [cls, member] = splitDotted(name);
    TypeRegistry& registry = TypeRegistry::instance();
    if (member.empty()) {
        const std::string& record = gameWords().globalRecord;
        place.type = record.empty() ? nullptr : registry.find(record);
        if (!place.type || !(place.staticField = place.type->staticField(name)))
            return fail("unknown field \"" + name + "\"" + (record.empty() ? "" : " of " + record));
        return place;
    }
    place.type = registry.find(cls);
    if (!place.type)
        return fail("unknown class \"" + cls + "\"");
    place.staticField = place.type->staticField(member);
    if (!place.staticField && place.type->create)
        place.field = place.type->field(member);
    if (!place.staticField && !place.field)
        return fail("class \"" + cls + "\" has no field \"" + member + "\"");
    return place;
}

Component* ConsoleTarget::firstComponent(const ComponentType& type, bool hiddenToo) const {
    World& world = host_.world();
    for (int pass = 0; pass < (hiddenToo ? 2 : 1); ++pass)
        for (SceneObject* o : world.objects()) {
            if (o->shown() != (pass == 0))
                continue;
            for (auto& c : o->components())
                if (&c->type() == &type)
                    return c.get();
        }
    return nullptr;
}

Result<void*> ConsoleTarget::address(const Place& place, const std::string& name) const {
    if (place.staticField)
        return place.staticField->address;
    Component* c = firstComponent(*place.type, true);
    if (!c)
        return fail("no " + place.type->name + " in the scene to read " + name + " from");
    return place.field->address(*c);
}

Result<> ConsoleTarget::checkRef(const std::string& ref, bool forText) const {
    auto [cls, member] = splitDotted(ref);
    const ComponentType* type = TypeRegistry::instance().find(cls);
    if (!type)
        return fail("unknown class \"" + cls + "\"");
    if (member.empty()) {
        if (!type->create)
            return fail(cls + " is a record, not a component on an object");
        return {};
    }
    FieldKind kind;
    if (const StaticFieldInfo* s = type->staticField(member)) {
        kind = s->kind;
    } else if (const FieldInfo* f = type->create ? type->field(member) : nullptr) {
        if (f->array)
            return fail(ref + " is a list; name one object");
        kind = f->kind;
    } else {
        return fail("class \"" + cls + "\" has no field \"" + member + "\"");
    }
    if (kind == FieldKind::Object || kind == FieldKind::Component ||
        (forText && kind == FieldKind::Text))
        return {};
    return fail(ref + " is " + aKind(kind) + ", not a reference to an object");
}

Result<ConsoleTarget::RefTarget> ConsoleTarget::resolveRef(const std::string& ref,
                                                           bool forText) const {
    RefTarget target;
    auto [cls, member] = splitDotted(ref);
    const ComponentType& type = *TypeRegistry::instance().find(cls);
    const StaticFieldInfo* s = member.empty() ? nullptr : type.staticField(member);
    FieldKind kind{};
    const void* at = nullptr;
    if (s) {
        kind = s->kind;
        at = s->address;
    } else {
        Component* c = firstComponent(type, true);
        if (!c)
            return fail("no " + cls + " in the scene");
        if (member.empty()) {
            target.object = &c->object();
            return target;
        }
        const FieldInfo* f = type.field(member);
        kind = f->kind;
        at = f->address(*c);
    }
    if (forText && kind == FieldKind::Text)
        target.text = static_cast<const std::string*>(at);
    else
        target.object = referencedObject(kind, at);
    return target;
}

Result<std::string> ConsoleTarget::readLabel(const std::string& ref) const {
    Result<RefTarget> target = resolveRef(ref, true);
    if (!target)
        return fail(target.error());
    if (target->text)
        return *target->text;
    if (!target->object)
        return fail(ref + " refers to no object");
    std::string* label = labelText(*target->object);
    if (!label) {
        std::string why =
            "\"";  // appended, not `"\"" + std::string&&`, which trips a false -Wrestrict
        why += objectPath(*target->object);
        why += "\" has no label (no component with a text field)";
        return fail(std::move(why));
    }
    return *label;
}

Result<bool> ConsoleTarget::readShown(const std::string& ref) const {
    Result<RefTarget> target = resolveRef(ref, false);
    if (!target)
        return fail(target.error());
    return target->object && target->object->shown();  // an object that is gone is not shown
}

// --- Running ---

ConsoleResult ConsoleTarget::runFrames(long long n) {
    for (long long i = 0; i < n; ++i)
        if (!host_.runFrame())
            return error(host_.stopReason());
    return ok();
}

ConsoleResult ConsoleTarget::loadScene(const std::string& name) {
    SceneManager& scenes = host_.world().scenes();
    scenes.clearError();
    if (onSceneLoad)
        onSceneLoad(name);
    scenes.load(name);
    // The switch happens at the end of the next frame (where the scene starts, and may already
    // ask for another); then the scene's first frame runs.
    const std::uint64_t before = scenes.switches();
    while (scenes.switchPending() && scenes.switches() == before)
        if (!host_.runFrame())
            return error(host_.stopReason());
    if (!scenes.lastError().empty())
        return error(scenes.lastError());
    if (scenes.activeScene() != name)
        return error("scene \"" + name + "\" was replaced by \"" + scenes.activeScene() +
                     "\" as it loaded");
    return runFrames(1);
}

ConsoleResult ConsoleTarget::call(const std::string& name) {
    auto [cls, op] = splitDotted(name);
    const ComponentType& type = *TypeRegistry::instance().find(cls);
    try {
        if (auto* fn = type.operation(op)) {
            Component* c = firstComponent(type, false);
            if (!c)
                return error("no shown " + cls + " to call " + op + " on");
            (*fn)(*c);
        } else {
            (*type.staticOperation(op))();
        }
    } catch (const std::exception& e) {
        return error(name + " failed: " + e.what());
    }
    return ok();
}

ConsoleResult ConsoleTarget::send(const ConsoleCommand& cmd) {
    World& world = host_.world();
    MessageId id(cmd.message);
    for (SceneObject* o : world.findAllWithTag(cmd.name)) {
        // A contact record at the receiver with an upward normal, for handlers that take one.
        ContactPoint contact;
        contact.point = o->position();
        contact.normal = Vec3::up();
        MessageArg arg(contact);
        if (cmd.value) {
            arg.kind = cmd.value->type == ConsoleValue::Type::Integer ? MessageArg::Kind::Integer
                                                                      : MessageArg::Kind::Real;
            arg.integer = cmd.value->type == ConsoleValue::Type::Integer
                              ? static_cast<int>(cmd.value->integer)
                              : static_cast<int>(cmd.value->real);
            arg.real = static_cast<float>(cmd.value->real);
        }
        world.sendMessage(*o, id, arg);
    }
    return ok();
}

ConsoleResult ConsoleTarget::teleport(const ConsoleCommand& cmd) {
    World& world = host_.world();
    SceneObject* player = findPlayer(world);
    if (!player)
        return error("no shown object tagged \"" + gameWords().playerTag + "\"");
    Vec3 to = cmd.point;
    if (cmd.toTag) {
        SceneObject* target = nearestTagged(world, cmd.name, player->position(), player);
        if (!target)
            return error("no shown object tagged \"" + cmd.name + "\"");
        to = target->position();
    }
    player->setPosition(to);  // physics notices the moved transform by itself
    return ok();
}

ConsoleResult ConsoleTarget::aim(const std::string& tag) {
    World& world = host_.world();
    SceneObject* player = findPlayer(world);
    if (!player)
        return error("no shown object tagged \"" + gameWords().playerTag + "\"");
    SceneObject* camera = findPlayerCamera(*player);
    Vec3 eye = (camera ? camera : player)->position();
    SceneObject* target = nearestTagged(world, tag, eye, player);
    if (!target)
        return error("no shown object tagged \"" + tag + "\"");
    // At the middle of what can be hit, not at the object's feet.
    Vec3 point = target->position();
    if (const Collider* c = target->get<Collider>())
        point = target->transformPoint(c->shapeCenter());
    Vec3 d = point - eye;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f)
        return ok();  // already there: any direction will do
    float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    float pitch = std::atan2(-d.y, flat) * kRadToDeg;  // positive looks down
    if (camera) {
        player->setRotation(Quat::fromEuler(0, yaw, 0));
        camera->setRotation(Quat::fromEuler(pitch, yaw, 0));
    } else {
        player->setRotation(Quat::fromEuler(pitch, yaw, 0));
    }
    if (!gameWords().viewMovedMessage.empty())
        world.sendMessage(*player, gameWords().viewMovedMessage);
    return ok();
}

ConsoleResult ConsoleTarget::expect(const ConsoleCommand& cmd) {
    World& world = host_.world();
    ConsoleValue actual;
    switch (cmd.subject) {
        case Subject::Field: {
            Result<Place> place = findPlace(cmd.name);
            if (!place)
                return error(place.error());
            Result<void*> at = address(*place, cmd.name);
            if (!at)
                return error(at.error());
            readScalar(place->staticField ? place->staticField->kind : place->field->kind, *at,
                       actual);
            break;
        }
        case Subject::Scene:
            actual = ConsoleValue::ofText(world.scenes().activeScene());
            break;
        case Subject::TimeScale:
            actual = ConsoleValue::ofReal(shortReal(world.clock().timeScale()));
            break;
        case Subject::Count:
            actual = ConsoleValue::ofInteger(
                static_cast<long long>(world.findAllWithTag(cmd.name).size()));
            break;
        case Subject::Played:
            actual = ConsoleValue::ofInteger(AudioService::of(world).playCount(cmd.name));
            break;
        case Subject::Text: {
            Result<std::string> text = readLabel(cmd.name);
            if (!text)
                return error(text.error());
            actual = ConsoleValue::ofText(*text);
            break;
        }
        case Subject::Shown: {
            Result<bool> shown = readShown(cmd.name);
            if (!shown)
                return error(shown.error());
            actual = ConsoleValue::ofFlag(*shown);
            break;
        }
        case Subject::Log:
        case Subject::NoLog: {
            const auto& lines = Log::lines();
            bool found = false;
            for (std::size_t i = std::min(logStart_, lines.size()); i < lines.size() && !found; ++i)
                found = lines[i] == cmd.name;
            bool want = cmd.subject == Subject::Log;
            if (found == want)
                return ok();
            return failed("expected " + cmd.subjectText + " " +
                          ConsoleValue::ofText(cmd.name).toString() +
                          (want ? ", got no such line" : ", got that line"));
        }
    }
    if (holds(actual, cmd.op, *cmd.value))
        return ok();
    return failed("expected " + cmd.subjectText + " " + compareOpText(cmd.op) + " " +
                  cmd.value->toString() + ", got " + actual.toString());
}

}  // namespace wattle
