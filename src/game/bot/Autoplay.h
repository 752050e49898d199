#pragma once
// The autoplay driver: the game playing itself through its real inputs. With --bot it plays
// from the first scene, level after level, a new game after a game over, printing a line per
// level and the totals; a windowed game also starts it from the title screen after a minute
// without input (attract mode), and any real input hands the game back. Either way it plays on
// a scratch record (ScratchRecord.h), so it never saves and leaves the player's record as it was.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/core/ObjectRef.h"
#include "game/bot/FrameCost.h"
#include "game/bot/LevelPilot.h"
#include "game/bot/MenuPilot.h"
#include "game/bot/ScratchRecord.h"

namespace wattle {

class Autoplay : public FrameDriver {
public:
    static constexpr float kAttractIdle = 60;    // seconds on the title without input
    static constexpr double kLevelLimit = 900;   // seconds of game time to win one level
    static constexpr double kScreenLimit = 120;  // seconds on the screens between two levels
    static constexpr double kMeasureAt = 0.05;   // seconds into a level: objects and memory

    Autoplay(World& world, const FrameDriverRequest& request);
    ~Autoplay() override;

    void beforeStep(World& world) override;
    void afterStep(World& world, double stepSeconds) override;
    bool deviceInput(World& world) override;
    bool finished() const override { return finished_; }
    int exitStatus() const override { return status_; }

    bool playing() const { return playing_; }
    int levelsWon() const { return levelsWon_; }

private:
    struct LevelRun {
        int level = 0;
        int layout = 0;
        std::string scene;
        int turkeys = 0;
        double time = 0;  // game seconds in the level, restarts included
        int deaths = 0;
        int scoreAtStart = 0;
        bool dead = false;  // the controller's death in progress
        // Measured kMeasureAt into the first attempt, when the level is built and nothing has
        // left gore about, so the same layout gives the same count every time it is played.
        std::size_t objects = 0;
        long rssKb = 0;
    };

    void startPlaying(World& world);
    void stopPlaying(World& world);
    // A windowed demonstration says so on screen, over every scene it passes through.
    void showCaption(World& world);
    void dropCaption(World& world);
    void track(World& world, float dt);
    void fail(World& world, const std::string& why);
    void printLevel(const LevelRun& run);
    void printTotals();

    World& world_;
    FrameDriverRequest request_;
    std::ostream* out_;
    ScratchRecord scratch_;
    MenuPilot menus_;
    LevelPilot pilot_;
    FrameCost cost_;
    bool playing_ = false;
    ObjectRef caption_;
    float idle_ = 0;  // real seconds on the title without input
    std::optional<LevelRun> run_;
    double offLevel_ = 0;  // game seconds since the last level scene
    int levelsWon_ = 0;
    int gameOvers_ = 0;
    int turkeysKilled_ = 0;
    int deaths_ = 0;
    double gameTime_ = 0;
    int scoreWon_ = 0;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace wattle
