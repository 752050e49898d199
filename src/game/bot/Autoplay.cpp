#include "game/bot/Autoplay.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>

#include "engine/console/StateDump.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameController.h"
#include "game/flow/UI_LevelComplete.h"
#include "game/frontend/TitleScreen.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
// Resident memory of the process in kB (0 where the system does not say).
long residentKb() {
    // The first two fields of statm are the total and the resident size, both in pages.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // With pages of 4096 bytes, 2500 resident pages give 2500 * 4 = 10000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// False as well in a scene that has no such panel.
bool panelShowing(World& world) {
    auto* panel = world.findComponent<UI_LevelComplete>();
    return panel && panel->showing();
}
}  // namespace

// The two pilots get different seeds, and neighbouring runs share none: seed 3 gives 7 and 8, seed
// 4 gives 9 and 10.
Autoplay::Autoplay(World& world, const FrameDriverRequest& request)
    : world_(world),
      request_(request),
      out_(request.out),
      menus_(request.seed * 2 + 1),
      pilot_(request.seed * 2 + 2) {
    if (request.autoplay)
        startPlaying(world);
}

Autoplay::~Autoplay() {
    // Finishing or failing leaves playing_ set, so a run that ended by itself closes its scratch
    // record here.
    if (playing_) {
        dropBotInput(ActionInput::of(world_).player("Player0"));
        scratch_.end(world_);
    }
}

// Does nothing while a caption exists, so there is one at most.
void Autoplay::showCaption(World& world) {
    if (request_.headless || caption_.get())
        return;
    SceneObject& caption = world.createObject("Demo Caption");
    // Top centre, under the frame-rate counter and clear of the corners' counters.
    caption.setLocalPosition({0, -56, 0});
    UIRect& rect = caption.add<UIRect>();
    rect.anchor = {0.5f, 1, 0};
    rect.pivot = {0.5f, 1, 0};
    Text& text = caption.add<Text>();
    text.text = "Demo: press any key";
    text.fontSize = 34;
    text.color = {1.0f, 0.85f, 0.4f, 1};
    world.keepAcrossLoads(caption);
    caption_ = caption.ref();
}

void Autoplay::dropCaption(World& world) {
    if (SceneObject* caption = caption_.get())
        world.destroy(*caption);
    caption_ = {};
}

// Clears the level and both timers, so nothing from an earlier demonstration counts against this
// one.
void Autoplay::startPlaying(World& world) {
    scratch_.begin(world);
    showCaption(world);
    playing_ = true;
    idle_ = 0;
    run_.reset();
    offLevel_ = 0;
    pilot_.reset();
}

void Autoplay::stopPlaying(World& world) {
    dropCaption(world);
    dropBotInput(ActionInput::of(world).player("Player0"));
    scratch_.end(world);
    // Keeps the destructor from ending the scratch record a second time.
    playing_ = false;
    idle_ = 0;
    run_.reset();
    // Back to the title, with time running and the game unpaused.
    if (GameController* gc = GameController::of(world); gc && !gc->leaving())
        gc->leaveFor("Title");
    else
        world.scenes().load("Title");
}

// Restarts the idle count even when the bot is not playing, so the attract mode needs a whole
// minute without input. A headless run plays on regardless.
bool Autoplay::deviceInput(World& world) {
    idle_ = 0;
    if (!playing_ || request_.headless)
        return false;
    stopPlaying(world);
    return true;  // the input that wakes the game only hands it back
}

void Autoplay::beforeStep(World& world) {
    float realDt = world.clock().unscaledDelta();
    if (!playing_) {
        if (request_.headless || request_.scripted)
            return;
        // Any scene without the title screen sets the count back to zero, so the time on the title
        // must be unbroken.
        idle_ = world.findComponent<TitleScreen>() ? idle_ + realDt : 0;
        if (idle_ >= kAttractIdle)
            startPlaying(world);
        // The bot's first input comes with the next step, even when play has just started.
        return;
    }
    if (finished_)
        return;
    ActionPlayer& hands = ActionInput::of(world).player("Player0");
    GameController* gc = GameController::of(world);
    // The level pilot plays only in a running level; the win panel, a pause and the way out of a
    // level belong to the menu pilot.
    if (gc && !gc->leaving() && !panelShowing(world) && !GlobalVars::Paused) {
        pilot_.step(world, world.clock().frameDelta()).feed(hands);
    } else {
        // An empty input lets go of the sticks and the trigger, which would otherwise stay as the
        // level pilot last set them. It goes first so that it cannot undo what the menu pilot
        // does.
        BotInput{}.feed(hands);
        menus_.step(world, realDt);
    }
}

void Autoplay::afterStep(World& world, double stepSeconds) {
    if (!playing_ || finished_)
        return;
    // The cost of playing frames: the screens between levels cost next to nothing.
    if (GameController* gc = GameController::of(world); gc && !gc->leaving())
        cost_.add(stepSeconds);
    track(world, world.clock().frameDelta());
}

// Sorts a frame into one of three cases: in a level, back on the title with a level still open (a
// game over), or on some other screen, where only the waiting time grows.
void Autoplay::track(World& world, float dt) {
    GameController* gc = GameController::of(world);
    if (gc && !gc->leaving()) {
        offLevel_ = 0;
        bool won = GlobalVars::Turkeys <= 0 || panelShowing(world);
        // The panel stays up after the win has cleared run_; without this return the next frame
        // would open a new run and count the same level again.
        if (!run_ && won)
            return;  // the panel of a level already counted
        // A restart after a death keeps the same level number, so its time and deaths go on adding
        // up in one run.
        if (!run_ || run_->level != GlobalVars::Level)
            run_ = LevelRun{GlobalVars::Level,
                            GlobalVars::LoadedLevel,
                            world.scenes().activeScene(),
                            GlobalVars::TurkeysTotal,
                            0,
                            0,
                            GlobalVars::Score,
                            false};
        // True in the one frame that crosses the mark: from 0.04 s a step of 0.016 s reaches 0.056
        // s and measures, and the next frame starts beyond it.
        if (run_->time < kMeasureAt && run_->time + dt >= kMeasureAt) {
            run_->objects = world.objects().size();
            run_->rssKb = residentKb();
        }
        run_->time += dt;
        // isDead can hold for many frames; comparing it with the last frame's value counts each
        // death once.
        if (gc->isDead() && !run_->dead) {
            run_->deaths += 1;
            deaths_ += 1;
        }
        run_->dead = gc->isDead();
        // The win is booked when the panel shows, not when the last turkey falls. It is tested
        // before the time limit, so a win in the frame that passes the limit still counts.
        if (panelShowing(world)) {
            run_->turkeys = GlobalVars::TurkeysTotal;  // counted once the level was built
            printLevel(*run_);
            levelsWon_ += 1;
            turkeysKilled_ += run_->turkeys;
            gameTime_ += run_->time;
            scoreWon_ += GlobalVars::Score - run_->scoreAtStart;
            run_.reset();
            // A request of zero levels sets no limit, and play goes on.
            if (request_.levels > 0 && levelsWon_ >= request_.levels) {
                printTotals();
                finished_ = true;
            }
            return;
        }
        if (run_->time > kLevelLimit) {
            std::string left;
            for (const LevelPilot::Turkey& t : LevelPilot::liveTurkeys(world)) {
                char at[64];
                std::snprintf(at, sizeof at, " (%.1f, %.1f, %.1f)", t.feet.x, t.feet.y, t.feet.z);
                left += at;
            }
            std::string player = " none";
            if (SceneObject* body = findPlayer(world)) {
                char at[64];
                Vec3 p = body->position();
                std::snprintf(at, sizeof at, " (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
                player = at;
            }
            fail(world, "level " + std::to_string(run_->level) + " (" + run_->scene +
                            ") not won after " + std::to_string(static_cast<int>(kLevelLimit)) +
                            " s of game time with weapon " +
                            std::to_string(GlobalVars::SecondWeapon) + "; player at" + player +
                            ", " + std::to_string(GlobalVars::Turkeys) +
                            " turkeys left, live ones at" + (left.empty() ? " none" : left));
        }
        return;
    }
    offLevel_ += dt;
    // A level still open on the title was lost. That is a normal game over after at least one
    // death and a failure without one.
    if (run_ && world.findComponent<TitleScreen>()) {
        if (run_->deaths == 0) {
            fail(world, "level " + std::to_string(run_->level) + " (" + run_->scene +
                            ") went back to the title without a death");
            return;
        }
        if (out_) {
            *out_ << "game over at level " << run_->level << " after " << run_->deaths
                  << " deaths\n";
            out_->flush();
        }
        gameOvers_ += 1;
        // A lost level adds its time to the totals but not its score; its deaths were added as
        // they happened.
        gameTime_ += run_->time;
        run_.reset();
    }
    if (offLevel_ > kScreenLimit)
        fail(world, "stuck for " + std::to_string(static_cast<int>(kScreenLimit)) +
                        " s of game time on scene \"" + world.scenes().activeScene() + "\"");
}

// Ends the run with exit status 1. The input is dropped here because beforeStep feeds nothing more
// once finished_ is set.
void Autoplay::fail(World& world, const std::string& why) {
    if (out_)
        *out_ << "bot: " << why << '\n';
    printTotals();
    dropBotInput(ActionInput::of(world).player("Player0"));
    finished_ = true;
    status_ = 1;
}

// Takes the score from the live global, so it must run before the next level changes it.
void Autoplay::printLevel(const LevelRun& run) {
    if (!out_)
        return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %d  layout %d  scene %s  turkeys %d  time %.1f s  deaths %d  score %d  "
                  "objects %zu  rss %ld kB",
                  run.level, run.layout, run.scene.c_str(), run.turkeys, run.time, run.deaths,
                  GlobalVars::Score - run.scoreAtStart, run.objects, run.rssKb);
    *out_ << line << '\n';
    // Flushed line by line, so a run that is killed still leaves the levels it won.
    out_->flush();
}

// The quantiles are in seconds, hence the factor of 1000; both read 0 when no playing frame was
// timed.
void Autoplay::printTotals() {
    if (!out_)
        return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "totals  levels %d  game overs %d  turkeys %d  time %.1f s  deaths %d  score %d  "
                  "frame median %.3f ms  p99 %.3f ms",
                  levelsWon_, gameOvers_, turkeysKilled_, gameTime_, deaths_, scoreWon_,
                  cost_.quantile(0.5) * 1000, cost_.quantile(0.99) * 1000);
    *out_ << line << '\n';
    out_->flush();
}

namespace {
// A headless or scripted run that did not ask for autoplay gets no driver from here.
std::unique_ptr<FrameDriver> makeAutoplay(World& world, const FrameDriverRequest& request) {
    // Asked for, or watching a windowed game's title screen for the attract mode.
    if (request.autoplay || (!request.headless && !request.scripted))
        return std::make_unique<Autoplay>(world, request);
    return nullptr;
}
// Registers the maker while the program's statics are initialised, so no other code has to call
// it.
const bool registered = registerFrameDriverMaker(makeAutoplay);
}  // namespace

}  // namespace wattle
