// The turkeys' rules as they run in a headless level: hits and deaths, call-overs, attack ranges,
// jumps, the player going down, and what a bad template does.
#include <gmock/gmock.h>

#include <utility>

#include "engine/console/StateDump.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "game/turkeys/TurkeyKit.h"
#include "game/turkeys/TurkeyPen.h"

namespace wattle::test {
namespace {

// Any kind's turkey, read through the kinds list.
struct AnyTurkey {
    // Not owned: the reads below need the object alive, so none may follow world->destroy on it.
    SceneObject* o;
    template <class F>
    auto read(F f) const {
        // The visitor returns nothing, so the answer is carried out through this variable. Its
        // type is what f gives for an EnemyAI, and it starts as zero or false. An object that is
        // no turkey of a known kind therefore fails the expectation under its own name and reads
        // as that default.
        decltype(f(std::declval<EnemyAI&>())) value{};
        EXPECT_TRUE(visitTurkey(*o, [&](auto& t) { value = f(t); })) << o->name();
        return value;
    }
    float health() const {
        return read([](auto& t) { return t.health(); });
    }
    bool chasing() const {
        return read([](auto& t) { return t.isChasing(); });
    }
    bool attacking() const {
        return read([](auto& t) { return t.isAttacking(); });
    }
    bool dying() const {
        return read([](auto& t) { return t.isDying(); });
    }
    bool jumping() const {
        return read([](auto& t) { return t.isJumping(); });
    }
};

// The small turkey with no forced re-aim: a forcedRepath of 0 means never.
constexpr TurkeyKind neverForcedKind() {
    TurkeyKind k = kSmallTurkey;
    k.component = "NeverForcedTurkey";
    k.forcedRepath = 0;
    return k;
}
inline constexpr TurkeyKind kNeverForced = neverForcedKind();
using NeverForcedTurkey = Turkey<kNeverForced>;

class TurkeyRules : public TurkeyPen {
protected:
    // A turkey past its idle start, chasing at speed 0 with the player far off.
    SceneObject& stillChaser(const char* tmpl) {
        // The order matters: a player in range during the idle start could set the turkey off
        // before its speed is 0. Only after the settling does the player come to 20 units, beyond
        // the longest attack range of 8, and the hit then starts the chase.
        playerBody->setPosition({0, 0, -25});  // out of its detection range while it settles
        SceneObject& o = spawn(tmpl, {0, 0, 10});
        visitTurkey(o, [](auto& t) { t.chaseSpeed = 0; });
        pastIdleStart();
        playerAt(o, 20);
        hit(o);
        frames(2);
        return o;
    }
    // Every turkey cry played so far.
    int cries() const {
        // A running total since the test began, so callers take the difference of two readings.
        int n = 0;
        for (const char* c : {"TurkeyGobble", "TurkeyCry1", "TurkeyCry2", "TurkeyCry3",
                              "SmallTurkeyCry1", "SmallTurkeyCry2", "SmallTurkeyCry3",
                              "SpitTurkeyCry1", "SpitTurkeyCry2", "SpitTurkeyCry3"})
            n += played(c);
        return n;
    }
};

// The hits follow from the health of each kind: 100 for the standard turkey, 75 for the small and
// 125 for the spitting one. At 20 damage the spitting turkey has 5 left after six hits and falls
// at the seventh; at 75 it has 50 left after one and falls at the second.
TEST_F(TurkeyRules, HitsToKillEachKindWithPistolAndKnife) {
    struct Case {
        const char* tmpl;
        float damage;
        int hits;
        int score;
    } cases[] = {{"Turkey", 20, 5, 100},      {"Turkey", 75, 2, 100},
                 {"SmallTurkey", 20, 4, 250}, {"SmallTurkey", 75, 1, 250},
                 {"SpitTurkey", 20, 7, 150},  {"SpitTurkey", 75, 2, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tmpl) + " at " + std::to_string(c.damage));
        GlobalVars::CurrentGunDamage = c.damage;
        GlobalVars::Score = 0;
        AnyTurkey t{&spawn(c.tmpl, {0, 0, 10})};
        // Lands all hits but the last, and none where one hit is enough, so the checks on either
        // side of the final hit pin the exact count.
        for (int i = 1; i < c.hits; ++i) hit(*t.o);
        EXPECT_FALSE(t.dying());
        EXPECT_EQ(GlobalVars::Score, 0);
        hit(*t.o);
        EXPECT_TRUE(t.dying());
        EXPECT_EQ(GlobalVars::Score, c.score);
        EXPECT_EQ(clip(*t.o), "TurkeyDie");
        world->destroy(*t.o);
        frames(1);
    }
}

// Both rings together take 75: 100 leaves 25, 75 leaves exactly 0, which counts as dead, and 125
// leaves 50.
TEST_F(TurkeyRules, GrenadeRingsGiveFiftyThenTwentyFive) {
    struct Case {
        const char* tmpl;
        float left;
        bool dies;
    } cases[] = {{"Turkey", 25, false}, {"SmallTurkey", -0, true}, {"SpitTurkey", 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        // Blood and cries of earlier cases may still be counted, so the case compares with what
        // was there before. No frame runs before the second reading, so nothing expires in
        // between.
        int bloodBefore = named("TurkeyBlood");
        int criesBefore = cries();
        AnyTurkey t{&spawn(c.tmpl, {0, 0, 10})};
        grenade(*t.o, 50);
        grenade(*t.o, 25);
        EXPECT_FLOAT_EQ(t.health(), c.left);
        EXPECT_EQ(t.dying(), c.dies);
        // Being hurt by a grenade is enough to alert a survivor, with no bullet and no sight of
        // the player needed.
        EXPECT_EQ(t.chasing() || t.attacking(), !c.dies);
        // Blood at both hits: the second still finds the turkey alive.
        EXPECT_EQ(named("TurkeyBlood") - bloodBefore, 2);
        // The cries are checked for survivors alone, since the small turkey's second hit is its
        // death.
        if (!c.dies) {
            EXPECT_EQ(cries() - criesBefore, 2);
        }
        world->destroy(*t.o);
        frames(1);
    }
}

TEST_F(TurkeyRules, CallOverRadiusByLevelAndKind) {
    struct Case {
        int level;
        const char* caller;
        float radius;  // 0: nobody is called
    } cases[] = {{1, "Turkey", 0},       {2, "Turkey", 15},      {3, "Turkey", 30},
                 {1, "SmallTurkey", 20}, {2, "SmallTurkey", 20}, {1, "SpitTurkey", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + " in level " + std::to_string(c.level));
        GlobalVars::Level = c.level;
        AnyTurkey caller{&spawn(c.caller, {-14, 0, 0})};
        // Where nobody should be called, 15 still places the two listeners. In level 1 the nearer
        // one then stands 14.5 units from a standard caller and must stay idle.
        float r = c.radius > 0 ? c.radius : 15;
        // Half a unit inside and outside the radius: for 30 the two stand at x 15.5 and 16.5, with
        // the caller at -14.
        AnyTurkey inside{&spawn("Turkey", {-14 + r - 0.5f, 0, 0})};
        AnyTurkey outside{&spawn("Turkey", {-14 + r + 0.5f, 0, 0})};
        hit(*caller.o);
        EXPECT_TRUE(caller.chasing());
        // No frame has run since the hit, so the call has to reach the others within the handling
        // of the hit itself.
        EXPECT_EQ(inside.chasing(), c.radius > 0);
        EXPECT_FALSE(outside.chasing());
        // All three go before the next case, or turkeys left over could be called or call others.
        for (auto* o : {caller.o, inside.o, outside.o}) world->destroy(*o);
        frames(1);
    }
}

// The chase turns into an attack below the range; an attack decision chases again only beyond
// its own range (the small turkey attacks below 1.5 but chases again only beyond 2.0). The
// turkeys chase at speed 0 here; the hop and the mesh move them by a few millimetres, so the
// player stands 0.05 to either side of each boundary.
TEST_F(TurkeyRules, AttackDistancesAroundTheirBoundaries) {
    constexpr float e = 0.05f;
    struct Case {
        const char* tmpl;
        float attack;  // the chase attacks below this
        float chase;   // an attack decision chases again beyond this
    } cases[] = {{"Turkey", 2.0f, 2.0f}, {"SmallTurkey", 1.5f, 2.0f}, {"SpitTurkey", 8.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        AnyTurkey t{&stillChaser(c.tmpl)};
        // Each placement is measured from where the turkey is now, because its hops shift it a
        // little.
        playerAt(*t.o, c.attack + e);
        frames(1);
        EXPECT_TRUE(t.chasing());
        EXPECT_FALSE(t.attacking());
        playerAt(*t.o, c.attack - e);
        Log::clear();
        frames(1);
        EXPECT_TRUE(t.attacking());
        EXPECT_TRUE(Log::contains("Start Attacking"));
        // For the small turkey this is 1.95, between its two ranges: too far to start an attack
        // from a chase, yet near enough to keep one going.
        playerAt(*t.o, c.chase - e);
        frames(1);  // the first attack decision comes at once
        EXPECT_TRUE(t.attacking());
        EXPECT_EQ(clip(*t.o), "TurkeyAttack");
        EXPECT_TRUE(t.jumping());
        frames(60);  // landed; the next decision is due within another 1.5 s (2 s for the small)
        playerAt(*t.o, c.chase - e);
        // With the 60 frames before, 125 have passed, or 2.08 s, so even the small turkey's 2 s
        // wait has run out and a second decision was made at this distance.
        frames(65);
        EXPECT_TRUE(t.attacking());
        frames(60);
        // Half a unit beyond the range instead of 0.05, so a hop in progress cannot carry the
        // turkey back inside.
        playerAt(*t.o, c.chase + 0.5f);
        Log::clear();
        // 2.17 s, longer than the longest wait between decisions, so one is sure to see the new
        // distance.
        frames(130);
        EXPECT_TRUE(t.chasing());
        // Matched by its beginning because the distance that follows depends on where the hop
        // ended.
        EXPECT_THAT(Log::lines(), ::testing::Contains(::testing::StartsWith("Back to chase: ")));
        world->destroy(*t.o);
        frames(1);
    }
}

TEST_F(TurkeyRules, BackToChaseLogsTheDistance) {
    SceneObject& t = stillChaser("Turkey");
    playerAt(t, 1.0f);
    frames(1);
    // The frame before turned the chase into an attack, and its first decision falls in the next
    // frame. Moving the player to 2.5 in between makes that decision go back to the chase, beyond
    // the limit of 2.
    playerAt(t, 2.5f);
    Log::clear();
    frames(1);
    // The whole log is compared, so the order of the two lines is fixed and no third line may
    // appear.
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"Start Chasing", "Back to chase: 2.5"}));
}

TEST_F(TurkeyRules, TheLastHitSoundIsNeverPlayed) {
    struct Case {
        std::vector<ClipRef> sounds;
        int first, second;
    } cases[] = {{{{"TurkeyCry1"}, {"TurkeyCry2"}}, 4, 0}, {{{"TurkeyCry3"}}, 4, 0}};
    // With two sounds the choice never reaches the second, so all four cries are the first one. A
    // list of a single sound is the exception: its only entry is also its last and is played each
    // time.
    for (const Case& c : cases) {
        SceneObject& o = spawn("Turkey", {0, 0, 10});
        o.get<EnemyAI>()->HitSounds = c.sounds;
        // Points into the case's own string, which lives as long as the table does.
        const char* first = c.sounds[0].name.c_str();
        int before = played(first);
        for (int i = 0; i < 4; ++i) hit(o);  // 100 -> 20, a cry each
        EXPECT_EQ(played(first) - before, c.first) << first;
        if (c.sounds.size() > 1) {
            EXPECT_EQ(played(c.sounds[1].name.c_str()), c.second);
        }
        world->destroy(o);
        frames(1);
    }
}

// A standard turkey's hop hurts at its top when the player is in reach; a contact of two or more
// points stops the rise and that hop hurts nobody, one point changes nothing.
TEST_F(TurkeyRules, JumpContactWithOneOrMorePoints) {
    // Zero points stands for a hop without any contact and sends no event; it gives the plain
    // result that one point must match.
    for (std::size_t points : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(points);
        GlobalVars::PlayerHealth = 100;
        SceneObject& o = stillChaser("Turkey");
        playerAt(o, 1.0f);
        // One frame turns the chase into an attack and the next makes the first decision, which
        // starts the hop.
        frames(2);
        ASSERT_TRUE(AnyTurkey{&o}.jumping());
        if (points > 0) {
            Collision col;
            col.collider = playerBody->get<Collider>();
            col.contacts.resize(points);
            // Sent directly to the turkey's listener while it is rising, so the number of points
            // is exact and not left to the physics.
            PhysicsDispatch::firstContact(*o.get<EnemyAI>(), col);
        }
        frames(40);
        // A hop that reaches its top costs 3.3, leaving 96.7; from two points on the health stays
        // at 100.
        EXPECT_FLOAT_EQ(GlobalVars::PlayerHealth, points >= 2 ? 100.0f : 100 - 3.3f);
        world->destroy(o);
        frames(1);
    }
}

TEST_F(TurkeyRules, PlayerDownStopsTheChaseAndHoldsTheCountOff) {
    SceneObject& chaser = spawn("Turkey", {0, 0, 10});
    SceneObject& victim = spawn("Turkey", {10, 0, 10});
    pastIdleStart();
    hit(chaser);
    ASSERT_TRUE(AnyTurkey{&chaser}.chasing());
    GlobalVars::Turkeys = 2;
    // Health 0 is what the turkeys take as the player being down; one frame is enough for the
    // chaser to drop to idle and switch its agent off.
    GlobalVars::PlayerHealth = 0;
    frames(1);
    EXPECT_FALSE(AnyTurkey{&chaser}.chasing());
    EXPECT_EQ(clip(chaser), "TurkeyIdle");
    EXPECT_FALSE(chaser.get<NavMeshAgent>()->enabled());
    GlobalVars::CurrentGunDamage = 100;
    hit(victim);
    // A full second, twice the usual half second before a dead turkey is counted off, and still
    // neither the count nor the body changes.
    frames(60);
    EXPECT_EQ(GlobalVars::Turkeys, 2);
    EXPECT_TRUE(victim.shown());
    GlobalVars::PlayerHealth = 50;
    // The half second starts only now that the player is up again: 29 frames are 0.483 s, and two
    // more make 0.517 s.
    frames(29);
    EXPECT_EQ(GlobalVars::Turkeys, 2);
    frames(2);
    EXPECT_EQ(GlobalVars::Turkeys, 1);
    // The chaser is the one still shown.
    EXPECT_EQ(named("Turkey"), 1);
}

TEST_F(TurkeyRules, SpittingTurkeyIdleStartWaitsWhilePlayerIsDown) {
    SceneObject& o = spawn("SpitTurkey", {0, 0, 10});
    float left = o.get<SpittingTurkeyAI>()->idleStartLeft();
    GlobalVars::PlayerHealth = 0;
    // 3.33 s, more than the longest idle start of 2 s, so a countdown that kept running would have
    // ended by now.
    frames(200);
    EXPECT_FLOAT_EQ(o.get<SpittingTurkeyAI>()->idleStartLeft(), left);
    // Any health above 0 lets the countdown run on from where it stood.
    GlobalVars::PlayerHealth = 1;
    frames(125);
    EXPECT_LE(o.get<SpittingTurkeyAI>()->idleStartLeft(), 0);
    EXPECT_EQ(clip(o), "TurkeyIdle");
}

TEST_F(TurkeyRules, AHitWhileDyingShowsNothingAndPaysNothing) {
    GlobalVars::CurrentGunDamage = 100;
    SceneObject& o = spawn("Turkey", {0, 0, 10});
    hit(o);
    // Read after the deadly hit, so that its own score, blood and sounds are part of the baseline.
    // No frame runs before the comparison.
    int score = GlobalVars::Score, blood = named("TurkeyBlood"), death = played("TurkeyDeath");
    int cried = cries();
    hit(o);
    grenade(o, 50);
    EXPECT_EQ(GlobalVars::Score, score);
    EXPECT_EQ(named("TurkeyBlood"), blood);
    EXPECT_EQ(played("TurkeyDeath"), death);
    EXPECT_EQ(cries(), cried);
}

TEST_F(TurkeyRules, CountedOffHalfASecondAfterDeath) {
    GlobalVars::CurrentGunDamage = 100;
    GlobalVars::Turkeys = 1;
    SceneObject& o = spawn("Turkey", {0, 0, 10});
    // Waiting out the idle start first keeps its clip and countdown from mixing with the death.
    pastIdleStart();
    hit(o);
    EXPECT_EQ(named("TurkeyBloodBig"), 1);
    frames(29);  // 0.483 s
    EXPECT_EQ(GlobalVars::Turkeys, 1);
    EXPECT_GT(o.position().y, 0.5f);  // tossed up
    frames(2);
    EXPECT_EQ(GlobalVars::Turkeys, 0);
    // named() counts shown objects only, so this holds whether the body is hidden or destroyed.
    EXPECT_EQ(named("Turkey"), 0);
}

TEST_F(TurkeyRules, AlertedDuringItsIdleStartItChasesAndStillPlaysIdle) {
    SceneObject& o = spawn("Turkey", {0, 0, 10});
    ASSERT_GT(o.get<EnemyAI>()->idleStartLeft(), 0);
    // Sent with the idle countdown still running. The call starts the chase at once but does not
    // cancel the countdown, which plays the idle clip over the run when it ends.
    world->sendMessage(o, "OnCalled");
    EXPECT_TRUE(AnyTurkey{&o}.chasing());
    EXPECT_EQ(clip(o), "TurkeyRun");
    pastIdleStart();
    EXPECT_EQ(clip(o), "TurkeyIdle");
}

TEST_F(TurkeyRules, DumpListsEveryTurkeyWithKindStateAndClip) {
    SceneObject& a = spawn("Turkey", {0, 0, 10});
    spawn("SmallTurkey", {5, 0, 10});
    spawn("SpitTurkey", {-5, 0, 10});
    // Above the standard turkey's health of 100, so a single hit leaves it dying.
    GlobalVars::CurrentGunDamage = 200;
    hit(a);
    // Dumped without running a frame: the other two are still in their idle start and have played
    // no clip, which is why the clip is null. The entries come in the order of spawning.
    auto d = dumpState(*world);
    ASSERT_EQ(d["turkeys"].size(), 3u);
    EXPECT_EQ(d["turkeys"][0]["kind"], "standard");
    EXPECT_EQ(d["turkeys"][0]["state"], "dying");
    EXPECT_EQ(d["turkeys"][0]["clip"], "TurkeyDie");
    EXPECT_EQ(d["turkeys"][1]["kind"], "small");
    EXPECT_EQ(d["turkeys"][1]["state"], "idle start");
    EXPECT_EQ(d["turkeys"][1]["health"], 75);
    EXPECT_TRUE(d["turkeys"][1]["clip"].is_null());
    EXPECT_EQ(d["turkeys"][2]["kind"], "spitting");
    EXPECT_EQ(d["turkeys"][2]["position"], nlohmann::json::parse("[-5, 0, 10]"));
}

// A template without its companions: one line, and a turkey that never moves or attacks but
// still counts and dies.
TEST_F(TurkeyRules, ATurkeyMissingItsPartsIsHarmlessButCanBeKilled) {
    SceneObject& bare = world->createObject("Bare");
    bare.setTag("Enemy");
    auto& t = bare.add<EnemyAI>();
    EXPECT_TRUE(
        Log::contains("turkey \"Bare\": no NavMeshAgent, no Animation, no AudioPlayer, no "
                      "CharacterController; it stays where it is and does not attack"));
    EXPECT_TRUE(t.harmless());
    // Within the standard attack range of 2, so staying put and not attacking is down to the
    // missing parts and not to the distance.
    playerAt(bare, 1.0f);
    hit(bare);
    pastIdleStart();
    EXPECT_FALSE(t.isChasing() || t.isAttacking());
    EXPECT_EQ(bare.position(), Vec3());
    GlobalVars::Turkeys = 1;
    GlobalVars::CurrentGunDamage = 100;
    hit(bare);
    // 0.517 s, just past the half second after which a death is counted off.
    frames(31);
    EXPECT_EQ(GlobalVars::Turkeys, 0);
}

TEST_F(TurkeyRules, ShowPathsDrawsTheAgentsPath) {
    SceneObject& o = spawn("SmallTurkey", {0, 0, 10});
    hit(o);
    frames(2);
    // The line is made on demand: there is none until the flag is set, although the turkey already
    // has a path.
    EXPECT_EQ(o.get<LineRenderer>(), nullptr);
    GlobalVars::ShowPaths = true;
    frames(1);
    auto* line = o.get<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
    // A drawn path needs at least a start and an end.
    EXPECT_GE(line->points.size(), 2u);
}

// Chasing at the player, a kind whose forced re-aim is 0 keeps its destination while the player
// has moved less than 5 and more than 4 of the path is left.
TEST_F(TurkeyRules, AForcedRepathOfZeroNeverReaims) {
    SceneObject& tmpl = world->scenes().templateByName("SmallTurkey");
    tmpl.get<SmallTurkey>()->setEnabled(false);
    SceneObject& o = spawn("SmallTurkey", {0, 0, 10});
    NeverForcedTurkey& t = o.add<NeverForcedTurkey>();
    playerBody->setPosition({0, 0, -25});
    pastIdleStart();
    t.chaseSpeed = 0;
    playerAt(o, 20);
    t.OnCalled();
    frames(1);
    ASSERT_TRUE(t.isChasing());
    NavMeshAgent& nav = *o.get<NavMeshAgent>();
    Vec3 aimed = nav.destination();
    playerAt(o, 18);
    frames(200);  // 3.3 s of chase
    EXPECT_TRUE(t.isChasing());
    EXPECT_NEAR(distance(nav.destination(), aimed), 0, 1e-3) << "re-aimed with no reason";
}

}  // namespace
}  // namespace wattle::test
