#include "engine/core/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "platform/files/Files.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
std::string textOf(const fs::path& path, FileRead read) {
    if (!read.ok())
        throw ContentError(path.string(), "", "", read.why);
    return std::move(read.text);
}

std::string readFile(const fs::path& path) {
    return textOf(path, readRegularFile(path.string(), kMaxContentFileBytes));
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
    // The scene's local templates go before the cached ones. The world must still be alive, as the
    // loop below destroys through it.
    activeBuild_.reset();
    for (auto& [name, t] : templates_) {
        for (ObjectRef& l : t.localTemplates)
            if (SceneObject* o = l.get())
                world_.destroyStored(*o);
        if (SceneObject* o = t.root.get())
            world_.destroyStored(*o);
    }
}

void SceneManager::setAssetsRoot(fs::path root) {
    root_ = std::move(root);
    order_.clear();
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(root_ / "scenes", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->path().stem() != "order")
            found.push_back(it->path().stem().string());
    if (ec && ec != std::errc::no_such_file_or_directory)
        Log::warning((root_ / "scenes").string() + " cannot be read (" + ec.message() + ")");
    std::sort(found.begin(), found.end());
    fs::path orderFile = root_ / "scenes" / "order.json";
    FileRead orderRead = readRegularFile(orderFile.string(), kMaxContentFileBytes);
    if (!orderRead.ok() && orderRead.status != FileRead::Status::Missing) {
        Log::warning(orderFile.string() + " " + orderRead.why + "; using file names");
    } else if (orderRead.ok()) {
        auto doc = nlohmann::json::parse(orderRead.text, nullptr, false);
        if (doc.is_object() && doc.contains("order") && doc["order"].is_array()) {
            for (auto& n : doc["order"])
                if (n.is_string() &&
                    std::find(found.begin(), found.end(), n.get<std::string>()) != found.end())
                    order_.push_back(n.get<std::string>());
        } else {
            Log::warning(orderFile.string() +
                         ": expected {\"order\": [scene names]}; using file names");
        }
    }
    for (auto& n : found)
        if (std::find(order_.begin(), order_.end(), n) == order_.end())
            order_.push_back(n);
}

fs::path SceneManager::sceneFile(const std::string& name) const {
    return root_ / "scenes" / (name + ".json");
}

// Asks the list made by setAssetsRoot and not the disk, so a scene file added later is unknown
// until that runs again.
bool SceneManager::exists(const std::string& name) const {
    return std::find(order_.begin(), order_.end(), name) != order_.end();
}

std::string SceneManager::firstScene() const {
    return order_.empty() ? std::string() : order_[0];
}

void SceneManager::fail(const std::string& message) {
    lastError_ = cutEchoedText(message);  // a scene name as typed may be huge
    Log::warning(lastError_);
}

void SceneManager::load(const std::string& name) {
    if (!exists(name)) {
        fail("unknown scene \"" + name + "\"");
        return;
    }
    // The first way out asked for in a frame wins; a later one in the same frame is dropped.
    if (pending_) {
        // Asking again for the scene that is already pending is accepted without a warning.
        if (*pending_ != name)
            Log::warning("scene \"" + name + "\" asked for while \"" + *pending_ +
                         "\" is loading; keeping \"" + *pending_ + "\"");
        return;
    }
    pending_ = name;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(const std::string& name) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = name;
    if (!exists(name)) {
        load->error_ = "unknown scene \"" + name + "\"";
        fail(load->error_);
        return load;
    }
    load->file_ = sceneFile(name);
    // The file is read on a worker thread; building touches the scene, so it waits for the frame.
    // Without threads the read is deferred to the end of this frame and the build to the next.
    load->text_ = std::async(
        threadedReads ? std::launch::async : std::launch::deferred,
        [path = load->file_] { return readRegularFile(path.string(), kMaxContentFileBytes); });
    load->progress_ = 0.1f;
    async_.push_back(load);
    return load;
}

void SceneManager::loadNow(const std::string& name) {
    // The scene tree is never replaced under a walk: during a frame the load waits for its end.
    if (world_.stepping()) {
        load(name);
        return;
    }
    if (!exists(name))
        throw ContentError(sceneFile(name).string(), "", "", "unknown scene \"" + name + "\"");
    std::string file = sceneFile(name).string();
    // Built before the old scene is touched: if this throws, the running scene and any pending
    // request stay as they are.
    auto build = buildSceneFile(world_, *this, file, readFile(file));
    pending_.reset();
    activate(*build, name);
    // Replaced only after activate has unloaded the old scene, so the old local templates outlive
    // the objects that may refer to them.
    activeBuild_ = std::move(build);
}

void SceneManager::activate(SceneBuild& build, const std::string& name) {
    std::vector<SceneObject*> roots = build.takeRoots();
    world_.unloadScene();
    active_ = name;
    ++switches_;
    world_.adoptStored(roots);
}

bool SceneManager::endOfFrame() {
    bool switched = false, activated = false;
    if (pending_) {
        std::string name = *pending_;
        pending_.reset();
        std::string file = sceneFile(name).string();
        try {
            auto build = buildSceneFile(world_, *this, file, readFile(file));
            activate(*build, name);
            activeBuild_ = std::move(build);
            switched = true;
        } catch (const ContentError& e) {
            fail(e.what());
        }
    }

    for (std::size_t i = 0; i < async_.size(); ++i) {
        auto load = async_[i];
        if (!load->build_ && load->error_.empty() && (load->text_.valid() || load->read_)) {
            if (!load->read_) {
                std::future_status read = load->text_.wait_for(std::chrono::seconds(0));
                if (!waitForBackgroundReads && read == std::future_status::timeout)
                    continue;
                load->read_ = load->text_.get();
                load->progress_ = 0.5f;
                // Read on this frame without a thread: the build waits for the next frame.
                if (read == std::future_status::deferred && !waitForBackgroundReads)
                    continue;
            }
            FileRead read = std::move(*load->read_);
            load->read_.reset();
            try {
                std::string text = textOf(load->file_, std::move(read));
                load->build_ = buildSceneFile(world_, *this, load->file_.string(), text);
                load->progress_ = 0.9f;
            } catch (const ContentError& e) {
                load->error_ = e.what();
                fail(load->error_);
            }
        }
        // A switch by name this frame came first; the background scene activates next frame.
        if (load->build_ && load->allowActivation && !switched) {
            activate(*load->build_, load->name_);
            activeBuild_ = std::move(load->build_);
            load->progress_ = 1.0f;
            load->done_ = true;
            activated = true;
        }
    }
    async_.erase(std::remove_if(async_.begin(), async_.end(),
                                [](auto& l) { return l->done_ || !l->error_.empty(); }),
                 async_.end());
    return switched || activated;
}

// Returns why a name cannot be used, or an empty string if it can. Callers ask before joining the
// name to a folder.
std::string SceneManager::nameProblem(const std::string& name) {
    if (name.empty())
        return "an empty name";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return "a name holds no control characters";
    // An absolute path would be joined as itself, and ".." climbs out of the folder; ':' is a
    // drive on some systems.
    if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
        return "a name, not a path";
    return {};
}

bool SceneManager::templateExists(const std::string& name) const {
    if (templates_.count(name))
        return true;
    // A bad name is turned away before a path is formed from it. An error from the file system
    // counts as not there.
    if (!nameProblem(name).empty())
        return false;
    std::error_code ec;
    return fs::is_regular_file(root_ / "templates" / (name + ".json"), ec);
}

// Sets the root alone; the entry's local templates are added by templateByName once the build is
// done.
void SceneManager::cacheTemplate(const std::string& name, SceneObject& root) {
    templates_[name].root = ObjectRef(&root);
}

BuildCost SceneManager::templateCost(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? BuildCost{} : it->second.cost;
}

// Forgets the entry but destroys nothing; the failing build removes its own tree.
void SceneManager::uncacheTemplate(const std::string& name) {
    templates_.erase(name);
}

SceneObject& SceneManager::templateByName(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end())
        if (SceneObject* o = it->second.root.get())
            return *o;
    if (!templateExists(name)) {
        std::string file = (root_ / "templates" / (name + ".json")).string();
        // Something there that is no file (a looping link, a FIFO) is named for what it is.
        FileRead there =
            nameProblem(name).empty() ? readRegularFile(file, kMaxContentFileBytes) : FileRead{};
        throw ContentError(file, "", "",
                           there.status == FileRead::Status::NotAFile
                               ? there.why
                               : "unknown template \"" + name + "\"");
    }
    std::string file = (root_ / "templates" / (name + ".json")).string();
    building_.insert(name);
    try {
        std::vector<ObjectRef> locals;
        BuildCost cost;
        SceneObject& root =
            buildTemplateFile(world_, *this, name, file, readFile(file), locals, &cost);
        building_.erase(name);
        templates_[name].localTemplates = std::move(locals);
        templates_[name].cost = cost;
        return root;
    } catch (...) {
        building_.erase(name);
        throw;
    }
}

bool SceneManager::clipExists(const std::string& name) const {
    // Names in extraClips_ count as clips without a file.
    if (extraClips_.count(name))
        return true;
    if (!nameProblem(name).empty())
        return false;
    std::error_code ec;
    return fs::is_regular_file(root_ / "sounds" / (name + ".json"), ec);
}

// Mark and sweep over the cached templates; returns how many entries were dropped.
int SceneManager::releaseUnusedAssets() {
    // Mark: every template a scene object refers to, and what those refer to in turn.
    std::set<const SceneObject*> used;
    std::vector<const SceneObject*> work;
    auto visit = [&](const SceneObject& o) {
        for (auto& c : o.components())
            for (auto& f : c->type().fields) {
                if (f.kind != FieldKind::Template)
                    continue;
                auto mark = [&](void* addr) {
                    if (SceneObject* t = static_cast<TemplateRef*>(addr)->get())
                        if (used.insert(t).second)
                            work.push_back(t);
                };
                if (f.array) {
                    for (std::size_t i = 0, n = f.size(*c); i < n; ++i) mark(f.element(*c, i));
                } else {
                    mark(f.address(*c));
                }
            }
    };
    for (SceneObject* o : world_.objects()) visit(*o);
    // Queued but not marked as used: these belong to the active build and not to the cache, so the
    // sweep does not meet them. They are walked for the cached templates they refer to.
    if (activeBuild_)
        for (ObjectRef& l : activeBuild_->localTemplates)
            if (SceneObject* t = l.get())
                work.push_back(t);
    // A scene built in the background and not yet activated uses its templates too: its stored
    // objects are walked like templates, so releasing before activation keeps what it needs.
    for (auto& load : async_)
        if (load->build_) {
            for (ObjectRef& r : load->build_->roots)
                if (SceneObject* o = r.get())
                    work.push_back(o);
            for (ObjectRef& l : load->build_->localTemplates)
                if (SceneObject* t = l.get())
                    work.push_back(t);
        }
    while (!work.empty()) {
        const SceneObject* t = work.back();
        work.pop_back();
        // The whole tree is walked, since a child's component can hold the only reference to
        // another template.
        std::vector<const SceneObject*> stack{t};
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            visit(*o);
            for (SceneObject* c : o->children()) stack.push_back(c);
        }
    }
    // Sweep.
    int dropped = 0;
    for (auto it = templates_.begin(); it != templates_.end();) {
        SceneObject* root = it->second.root.get();
        // An entry whose root has expired counts as unused and is dropped as well.
        if (root && used.count(root)) {
            ++it;
            continue;
        }
        for (ObjectRef& l : it->second.localTemplates)
            if (SceneObject* o = l.get())
                world_.destroyStored(*o);
        if (root)
            world_.destroyStored(*root);
        // erase returns the next entry, as the iterator to the erased one is no longer valid.
        it = templates_.erase(it);
        ++dropped;
    }
    return dropped;
}

}  // namespace wattle
