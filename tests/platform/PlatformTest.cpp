// The desktop's platform services: the local file fetch, opening addresses, the asset folder of
// an installed program, the version string, the store services a desktop does not have.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/AddressOpener.h"
#include "platform/AppVersion.h"
#include "platform/AssetLocation.h"
#include "platform/ExpansionFiles.h"
#include "platform/ResourceFetcher.h"
#include "platform/desktop/DesktopExpansionFiles.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

class Platform : public ::testing::Test {
protected:
    Platform() {
        Log::setStderr(false);
        Log::clear();
    }
    ~Platform() override { Log::setStderr(true); }
    // Polls as the game does, once a "frame", with real time for the reading thread.
    static void waitDone(FetchRequest& r) {
        for (int i = 0; i < 5000 && !r.done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TempDir temp_{"wattle-platform"};
    fs::path dir = temp_.path();
};

TEST_F(Platform, ALocalFileIsReadWholeInTheBackgroundAndThenCached) {
    fs::path pack = dir / "main.obb";
    std::ofstream(pack, std::ios::binary) << std::string(3 << 20, 'x');  // three chunks
    LocalFileFetcher fetcher;
    auto first = fetcher.fetch("file://" + pack.string(), 0);
    waitDone(*first);
    ASSERT_TRUE(first->done());
    EXPECT_EQ(first->error(), std::nullopt);
    EXPECT_FLOAT_EQ(first->progress(), 1);
    // Same address and same version 0 as before, and no waitDone: the request has to be done when
    // fetch returns it.
    auto cached = fetcher.fetch("file://" + pack.string(), 0);
    EXPECT_TRUE(cached->done()) << "the same version is not read again";
    // Only the version differs, 1 instead of 0, so the cached result no longer answers and the
    // request is waited for again.
    auto newer = fetcher.fetch("file://" + pack.string(), 1);
    waitDone(*newer);
    EXPECT_EQ(newer->error(), std::nullopt);
}

TEST_F(Platform, OnlyLocalFileAddressesAreFetched) {
    LocalFileFetcher fetcher;
    struct Case {
        std::string address;
        std::string error;
    };
    const Case cases[] = {
        {"https://example.org/main.obb",
         "only local file addresses (file://) can be fetched: https://example.org/main.obb"},
        {"file://relative/main.obb",
         "a file address needs an absolute path: file://relative/main.obb"},
        {"$(rm -rf ~)", "only local file addresses (file://) can be fetched: $(rm -rf ~)"},
        {"file://" + (dir / "missing.obb").string(),
         "cannot open " + (dir / "missing.obb").string()},
    };
    for (const Case& c : cases) {
        auto r = fetcher.fetch(c.address, 0);
        waitDone(*r);
        ASSERT_TRUE(r->done()) << c.address;
        // The whole message is compared. A fetch that wrongly succeeds has no error and shows up
        // as "(none)" in the mismatch.
        EXPECT_EQ(r->error().value_or("(none)"), c.error);
    }
}

TEST_F(Platform, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
        const char* inBrowser;  // what a browser page opens for it; null: the address itself
    };
    const Case cases[] = {
        {"https://play.google.com/store/search?q=pub%3AWattle", true, nullptr},
        {"http://example.org", true, nullptr},
        {"market://search?q=pub:Wattle", true, "https://play.google.com/store/search?q=pub:Wattle"},
        {"market://details?id=org.wattle.game", true,
         "https://play.google.com/store/apps/details?id=org.wattle.game"},
        {"file:///etc/passwd", false, nullptr},
        {"/usr/bin/xterm", false, nullptr},
        {"https://", false, nullptr},
        {"https://example.org/\n--flag", false, nullptr},
    };
    LoggingAddressOpener opener;
    for (const Case& c : cases) {
        EXPECT_EQ(addressMayBeOpened(c.address), c.opened) << c.address;
        EXPECT_EQ(opener.open(c.address), c.opened) << c.address;
        EXPECT_EQ(browserAddressOf(c.address), c.inBrowser ? c.inBrowser : c.address);
    }
    World world;
    EXPECT_TRUE(AddressOpener::of(world).open("https://example.org")) << "logs, opens nothing";
    EXPECT_TRUE(Log::contains("Would open https://example.org"));
}

#if defined(__linux__) && !defined(__ANDROID__)
// SDL reports success on Linux whether or not xdg-open exists; the opener finds out itself.
TEST_F(Platform, WithoutXdgOpenTheSystemOpenerSaysItCannot) {
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    setenv("PATH", dir.c_str(), 1);  // a folder without xdg-open
    SystemAddressOpener opener;
    EXPECT_FALSE(opener.open("https://example.org"));
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(Log::contains("Cannot open https://example.org: no xdg-open on this system"));
}
#endif

TEST_F(Platform, AnInstalledProgramFindsItsAssetsBesideIt) {
    fs::path bin = dir / "usr" / "bin";
    fs::create_directories(bin);
    // Asked before the installed tree exists and again after it is made, so the same program
    // folder gives both answers.
    EXPECT_EQ(findAssetsRoot(bin.string(), "/src/assets"), "/src/assets")
        << "nothing installed: the source tree";
    fs::path installed = dir / "usr" / "share" / "wattle" / "assets";
    fs::create_directories(installed / "scenes");
    std::ofstream(installed / "scenes" / "order.json") << "{\"order\": []}";
    // canonical resolves links and "..", so the answer has to be a resolved path too:
    // usr/share/wattle/assets, not usr/bin/../share/wattle/assets.
    EXPECT_EQ(fs::path(findAssetsRoot(bin.string(), "/src/assets")), fs::canonical(installed));
    EXPECT_EQ(findAssetsRoot("", "/src/assets"), "/src/assets");
}

TEST_F(Platform, TheVersionCarriesTheProjectVersionAndTheProgramPrintsIt) {
    std::string v = appVersion();
    // rfind from position 0 can match only at the very start, which makes this a prefix check: 0
    // for "0.x", npos otherwise.
    EXPECT_EQ(v.rfind("0.", 0), 0u) << v;
    fs::path out = dir / "version.txt";
    std::string cmd = std::string(WATTLE_BINARY) + " --version >" + out.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Wattle " + v);
}

TEST_F(Platform, TheDesktopHasNoStore) {
    DesktopExpansionFiles files;
    EXPECT_FALSE(files.runningOnAndroid());
    EXPECT_EQ(files.mainExpansionFilePath(dir.string()), std::nullopt);
    // The same question was answered with nullopt a line earlier; only the file's presence changes
    // the answer.
    std::ofstream(dir / DesktopExpansionFiles::mainFileName()) << "pack";
    EXPECT_EQ(files.mainExpansionFilePath(dir.string()),
              dir.string() + "/" + DesktopExpansionFiles::mainFileName());
    files.startDownload();
    // The log was empty when the test began, so this one line is all that the calls above may
    // write together.
    EXPECT_EQ(Log::lines().size(), 1u);
}

}  // namespace
}  // namespace wattle::test
