// The data-pack fetch screen in its real scene, on stand-ins for the store's expansion files and
// the fetcher, through every path: not Android, no storage, pack present, pack missing then
// appearing, fetch error.
#include "engine/ui/RadialProgress.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/frontend/OBBDownload.h"
#include "platform/ExpansionFiles.h"
#include "platform/ResourceFetcher.h"

namespace wattle::test {
namespace {

struct StandInFiles : ExpansionFiles {
    bool android = true;
    std::optional<std::string> folder = "/storage/obb/org.wattle.game";
    bool packThere = false;
    int downloads = 0;
    bool runningOnAndroid() const override { return android; }
    std::optional<std::string> expansionFilePath() const override { return folder; }
    // The name is appended to whatever folder is passed in, so the logged paths reveal which
    // folder the screen asked with.
    std::optional<std::string> mainExpansionFilePath(const std::string& f) const override {
        if (!packThere)
            return std::nullopt;
        return f + "/main.1.org.wattle.game.obb";
    }
    void startDownload() override { ++downloads; }
};

struct StandInRequest : FetchRequest {
    bool finished = false;
    float reported = 0;
    std::optional<std::string> failure;
    bool done() const override { return finished; }
    float progress() const override { return reported; }
    // A failure is hidden until the request is finished, so a test has to set both fields for the
    // screen to see an error.
    std::optional<std::string> error() const override { return finished ? failure : std::nullopt; }
};

struct StandInFetcher : ResourceFetcher {
    // The same request is handed out for each fetch, which lets a test change its progress and
    // outcome after the screen has taken hold of it.
    std::shared_ptr<StandInRequest> request = std::make_shared<StandInRequest>();
    std::vector<std::string> addresses;
    std::shared_ptr<FetchRequest> fetch(const std::string& address, int version) override {
        addresses.push_back(address + " v" + std::to_string(version));
        return request;
    }
};

class DataPack : public GameWorldTest {
protected:
    template <class Service, class StandIn>
    StandIn& standIn() {
        return static_cast<StandIn&>(world->setService<Service>(std::make_unique<StandIn>()));
    }
    OBBDownload& open() {
        world->scenes().loadNow("DataPack");
        frames(1);
        screen = world->findComponent<OBBDownload>();
        return *screen;
    }
    // Past the 1.5 s wait: the frame in which the screen looks.
    void pastTheWait() { frames(92); }
    std::string info() { return screen->InfoText->text; }
    bool button() { return screen->DownloadButton->shown(); }
    RadialProgress& progress() { return *screen->Progress.get(); }

    // The world's own services, put in place before the scene loads.
    StandInFiles& files = standIn<ExpansionFiles, StandInFiles>();
    StandInFetcher& fetcher = standIn<ResourceFetcher, StandInFetcher>();
    OBBDownload* screen = nullptr;
};

TEST_F(DataPack, OffAndroidTheSplashFollowsTheWait) {
    files.android = false;
    open();
    EXPECT_FALSE(progress().object().shown());
    // With the frame run by open this makes 88, about 1.47 seconds and just short of the wait; the
    // four frames after it reach 92, about 1.53 seconds.
    frames(87);
    EXPECT_EQ(scene(), "DataPack");
    frames(4);
    EXPECT_EQ(scene(), "Splash");
    EXPECT_TRUE(fetcher.addresses.empty());
}

TEST_F(DataPack, WithoutStorageTheMessageStays) {
    files.folder.reset();
    open();
    pastTheWait();
    // Two more seconds show that the screen neither retries nor moves on.
    frames(120);
    EXPECT_EQ(info(), "External storage is not available!");
    EXPECT_FALSE(button());
    EXPECT_TRUE(screen->updateStopped());
    EXPECT_EQ(scene(), "DataPack");
    EXPECT_TRUE(fetcher.addresses.empty());
}

TEST_F(DataPack, APackThereIsReadThenTheSplashOpens) {
    files.packThere = true;
    open();
    pastTheWait();
    EXPECT_FALSE(button());
    EXPECT_EQ(info(), "Loading...");
    EXPECT_EQ(logCount("MYLOG expPath = /storage/obb/org.wattle.game"), 1);
    EXPECT_EQ(logCount("MYLOG Main = /storage/obb/org.wattle.game/main.1.org.wattle.game.obb"), 1);
    // A path with nothing before the slash: the screen also asks for the main file with an empty
    // folder.
    EXPECT_EQ(logCount("MYLOG Main = /main.1.org.wattle.game.obb"), 1);
    EXPECT_TRUE(progress().object().shown());
    // Half a second is 30 frames, and the fetch starts only after it.
    frames(31);
    ASSERT_EQ(fetcher.addresses,
              std::vector<std::string>{
                  "file:///storage/obb/org.wattle.game/main.1.org.wattle.game.obb v0"});
    EXPECT_EQ(
        logCount(
            "MYLOG downloading file:///storage/obb/org.wattle.game/main.1.org.wattle.game.obb"),
        1);
    fetcher.request->reported = 0.4f;
    frames(1);
    // The ring's value runs to 100 while the request reports 0 to 1, so 0.4 becomes 40.
    EXPECT_FLOAT_EQ(progress().value, 40);
    fetcher.request->reported = 1.7f;  // whatever the fetcher says, the ring shows 0..1
    frames(1);
    EXPECT_FLOAT_EQ(progress().fraction(), 1);
    fetcher.request->finished = true;
    frames(2);
    EXPECT_FALSE(progress().object().shown());
    EXPECT_EQ(scene(), "DataPack") << "half a second before the game starts";
    frames(31);
    EXPECT_EQ(scene(), "Splash");
}

TEST_F(DataPack, AMissingPackIsDownloadedAndPolledFor) {
    open();
    pastTheWait();
    EXPECT_TRUE(button());
    frames(60);
    EXPECT_TRUE(button()) << "the button waits for the player";
    screen->CLICK_Download();
    EXPECT_EQ(files.downloads, 1);
    EXPECT_FALSE(button());
    EXPECT_EQ(info(), "Loading...") << "the task's first part replaces \"Downloading Data...\"";
    // This adds up to 121 frames, about two seconds. That leaves room for at least three looks
    // even if the first comes late.
    frames(31 + 30 * 3);  // a look every half second
    EXPECT_GE(logCount("MYLOG waiting mainPath "), 3);
    EXPECT_TRUE(fetcher.addresses.empty());
    files.packThere = true;
    frames(31);
    EXPECT_EQ(
        logCount("MYLOG waiting mainPath /storage/obb/org.wattle.game/main.1.org.wattle.game.obb"),
        1);
    EXPECT_EQ(fetcher.addresses.size(), 1u);
    // A second task that gets this far ends: the pack is read once.
    screen->CLICK_Download();
    // Longer than the half second a task needs to reach the fetch, so a second read would have
    // shown up by now.
    frames(40);
    EXPECT_EQ(fetcher.addresses.size(), 1u);
    fetcher.request->finished = true;
    frames(40);
    EXPECT_EQ(scene(), "Splash");
}

TEST_F(DataPack, AFetchErrorStaysOnTheStatusLine) {
    files.packThere = true;
    open();
    pastTheWait();
    frames(31);
    fetcher.request->failure = "cannot read the pack";
    fetcher.request->finished = true;
    frames(40);
    EXPECT_EQ(info(), "Error: cannot read the pack");
    EXPECT_EQ(logCount("MYLOG wwww error cannot read the pack"), 1);
    // The message must last: no later step may overwrite it, bring back the button or open the
    // splash.
    frames(120);
    EXPECT_EQ(info(), "Error: cannot read the pack");
    EXPECT_FALSE(button());
    EXPECT_EQ(scene(), "DataPack");
}

}  // namespace
}  // namespace wattle::test
