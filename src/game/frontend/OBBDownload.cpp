#include "game/frontend/OBBDownload.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/Text.h"
#include "platform/ExpansionFiles.h"
#include "platform/ResourceFetcher.h"

namespace wattle {

namespace {
constexpr float kPollWait = 0.5f;  // seconds between looks for the pack, and the task's pauses
constexpr int kFetchVersion = 0;
}  // namespace

void OBBDownload::log(const std::string& t) {
    logLine("MYLOG " + t);
}

void OBBDownload::setInfo(const std::string& text) {
    if (Text* t = InfoText.get())
        t->text = text;
}

void OBBDownload::showButton(bool shown) {
    if (SceneObject* b = DownloadButton.get())
        b->setShown(shown);
}

void OBBDownload::onStart() {
    if (RadialProgress* p = Progress.get())
        p->object().setShown(false);
}

void OBBDownload::onFrame() {
    if (UpdateStop)
        return;
    if (WaitTimer > 0) {
        WaitTimer -= deltaTime();
        return;
    }
    ExpansionFiles& files = ExpansionFiles::of(world());
    if (!files.runningOnAndroid()) {
        setInfo(kNotAndroidNotice);
        world().scenes().load(nextScene);
        UpdateStop = true;
        return;
    }
    if (alreadyLogged)
        return;
    expPath = files.expansionFilePath();
    if (!expPath) {
        setInfo("External storage is not available!");
        showButton(false);
        UpdateStop = true;
        return;
    }
    std::optional<std::string> main = files.mainExpansionFilePath(*expPath);
    alreadyLogged = true;
    log("expPath = " + *expPath);
    log("Main = " + main.value_or(""));
    if (main)
        log("Main = " + (main->size() > expPath->size() ? main->substr(expPath->size()) : ""));
    if (!main) {
        showButton(true);
        return;
    }
    showButton(false);
    setInfo("Loading...");
    startTask(loadLevel());
}

void OBBDownload::CLICK_Download() {
    showButton(false);
    setInfo("Downloading Data...");
    ExpansionFiles::of(world()).startDownload();
    startTask(loadLevel());
}

Task OBBDownload::loadLevel() {
    setInfo("Loading...");
    if (RadialProgress* p = Progress.get())
        p->object().setShown(true);
    co_await WaitSeconds{kPollWait};

    ExpansionFiles& files = ExpansionFiles::of(world());
    std::optional<std::string> main;
    for (;;) {
        main = files.mainExpansionFilePath(expPath.value_or(""));
        log("waiting mainPath " + main.value_or(""));
        if (main)
            break;
        co_await WaitSeconds{kPollWait};
    }
    if (downloadStarted)
        co_return;
    downloadStarted = true;

    std::string address = "file://" + *main;
    log("downloading " + address);
    std::shared_ptr<FetchRequest> fetch =
        ResourceFetcher::of(world()).fetch(address, kFetchVersion);
    while (!fetch->done()) {
        if (RadialProgress* p = Progress.get())
            p->value = fetch->progress() * 100;
        co_await NextFrame{};
    }
    if (RadialProgress* p = Progress.get())
        p->object().setShown(false);
    co_await WaitSeconds{kPollWait};

    if (std::optional<std::string> error = fetch->error()) {
        setInfo("Error: " + *error);
        log("wwww error " + *error);
        co_return;
    }
    setInfo("Starting Game");
    world().scenes().load(nextScene);
}

void OBBDownload::describe(TypeBuilder<OBBDownload>& t) {
    t.field("nextScene", &OBBDownload::nextScene)
        .field("InfoText", &OBBDownload::InfoText)
        .field("DownloadButton", &OBBDownload::DownloadButton)
        .field("Progress", &OBBDownload::Progress)
        .field("WaitTimer", &OBBDownload::WaitTimer)
        .operation("CLICK_Download", &OBBDownload::CLICK_Download);
}

WATTLE_COMPONENT(OBBDownload);

}  // namespace wattle
