// Bullet hits: which contact of a touch counts, what each kind of surface does to the bullet, the
// shot's flight through real physics at the slowest frame rate, and the bullet's 4-second life.
#include "Probes.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/RigidBody.h"
#include "game/GameWorld.h"
#include "game/weapons/Bullet.h"

namespace wattle::test {
namespace {

class BulletHits : public GameWorldTest {
protected:
    BulletHits() {
        wallFx = &world->createStoredObject("WallFx");
        groundFx = &world->createStoredObject("GroundFx");
    }
    // A bullet at rest, its start recorded at the origin.
    Bullet& bullet() {
        SceneObject& o = world->createObject("Shot");
        o.add<BoxCollider>().size = {0.05f, 0.05f, 0.05f};
        Bullet& b = o.add<Bullet>();
        b.explosionPrefab.root = *wallFx;
        b.GroundHitPrefab.root = *groundFx;
        return b;
    }
    Collider& surface(const std::string& name, const std::string& tag) {
        SceneObject& o = world->createObject(name);
        o.setTag(tag);
        o.setPosition({0, -50, 0});  // out of the way of everything else
        return o.add<BoxCollider>();
    }
    SceneObject* effect(const char* name) { return world->find(name); }

    SceneObject* wallFx = nullptr;
    SceneObject* groundFx = nullptr;
};

struct Touch {
    const char* collider;  // an object made by the case, named after its tag
    Vec3 point;
    Vec3 normal{0, 1, 0};
};

TEST_F(BulletHits, TheFirstTurkeyColliderWinsElseTheNearestContactDecides) {
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        const char* damaged;  // the object that got "Damage", or null
        const char* effect;   // "WallFx", "GroundFx" or null
        Vec3 effectAt;
        bool bulletLives;
    } cases[] = {
        {"a wall: the nearest point, the earlier on a tie",
         {{"Wall", {0, 0, 3}}, {"Wall", {0, 0, 1}, {0, 0, -1}}, {"Wall", {0, 1, 0}}},
         nullptr,
         "WallFx",
         {0, 0, 1},
         false},
        {"a compound turkey: the first Enemy point, however far",
         {{"Body", {0, 0, 1}}, {"Enemy A", {0, 0, 9}}, {"Enemy B", {0, 0, 2}}},
         "Enemy A",
         nullptr,
         {},
         false},
        {"the player is passed through", {{"Player", {0, 0, 1}}}, nullptr, nullptr, {}, true},
        {"the weapon in hand is passed through",
         {{"Weapon", {0, 0, 1}}},
         nullptr,
         nullptr,
         {},
         true},
        {"the ground leaves the bullet flying",
         {{"Ground", {0, 0, 4}}, {"Wall", {0, 0, 5}}},
         nullptr,
         "GroundFx",
         {0, 0, 4},
         true},
        {"the nearest of player and wall is the player",
         {{"Wall", {0, 0, 2}}, {"Player", {0, 0, 1}}},
         nullptr,
         nullptr,
         {},
         true},
    };
    auto tagOf = [](const std::string& name) {
        if (name.rfind("Enemy", 0) == 0)
            return std::string("Enemy");
        return name == "Wall" || name == "Body" ? std::string("Untagged") : name;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bullet& b = bullet();
        frames(1);
        Collision col;
        for (const Touch& t : c.touches) {
            SceneObject* o = world->find(t.collider);
            if (!o) {
                o = &surface(t.collider, tagOf(t.collider)).object();
                o->add<HitProbe>();
            }
            ContactPoint cp;
            cp.point = t.point;
            cp.normal = t.normal;
            cp.thisCollider = b.object().get<Collider>();
            cp.otherCollider = o->get<Collider>();
            col.contacts.push_back(cp);
        }
        col.collider = col.contacts[0].otherCollider;
        PhysicsDispatch::firstContact(b, col);

        for (const Touch& t : c.touches) {
            HitProbe& probe = *world->find(t.collider)->get<HitProbe>();
            bool damaged = c.damaged && std::string(t.collider) == c.damaged;
            ASSERT_EQ(probe.damage.size(), damaged ? 1u : 0u) << t.collider;
            if (damaged) {
                EXPECT_EQ(probe.damage[0].point, t.point) << "the record of that contact";
            }
        }
        for (const char* fx : {"WallFx", "GroundFx"}) {
            SceneObject* spawned = effect(fx);
            bool expected = c.effect && std::string(fx) == c.effect;
            ASSERT_EQ(spawned != nullptr, expected) << fx;
            if (expected) {
                EXPECT_LT(distance(spawned->position(), c.effectAt), 1e-5f);
                // The effect's up is the surface normal.
                Vec3 n = col.contacts[0].normal;
                for (const ContactPoint& cp : col.contacts)
                    if (cp.point == c.effectAt)
                        n = cp.normal;
                EXPECT_LT(distance(spawned->up(), n), 1e-4f);
            }
        }
        EXPECT_EQ(!b.spent(), c.bulletLives);
        frames(1);
        EXPECT_EQ(world->find("Shot") != nullptr, c.bulletLives);
        for (SceneObject* o : world->roots())
            if (!o->stored())
                world->destroy(*o);
        frames(1);
    }
}

TEST_F(BulletHits, AGroundHitLeavesTheBulletAbleToHitATurkeyLater) {
    Bullet& b = bullet();
    frames(1);
    Collider& ground = surface("Ground", "Ground");
    Collider& turkey = surface("Turkey", "Enemy");
    HitProbe& probe = turkey.object().add<HitProbe>();
    for (Collider* other : {&ground, &turkey}) {
        Collision col;
        col.collider = other;
        col.contacts.push_back({{0, 0, 3}, {0, 1, 0}, b.object().get<Collider>(), other, 0});
        PhysicsDispatch::firstContact(b, col);
    }
    EXPECT_EQ(probe.damage.size(), 1u);
    EXPECT_TRUE(b.spent());
}

// The slowest frames the game allows are 1/3 s (17 physics steps); the bullet moves 7 units a
// step, far more than a thin wall or a turkey is thick.
TEST_F(BulletHits, ALaunchedBulletStopsAtAThinWallAndAtATurkeyAtTheSlowestFrameRate) {
    struct Case {
        const char* target;
    } cases[] = {{"wall"}, {"turkey"}};
    SceneObject& tpl = world->scenes().templateByName("Bullet");
    float speed = tpl.get<Bullet>()->speed * 7;
    EXPECT_LE(100 / speed, 0.5f) << "crosses the largest level in a fraction of a second";
    EXPECT_GT(speed * Clock::kFixedStep, 1.0f) << "fast enough for the case to matter";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SceneObject& target = world->createObject("Target");
        target.setPosition({0, 1, 40});
        HitProbe& probe = target.add<HitProbe>();
        if (std::string(c.target) == "wall") {
            target.add<BoxCollider>().size = {4, 4, 0.1f};
        } else {
            target.setTag("Enemy");
            auto& body = target.add<RigidBody>();
            body.isKinematic = true;
            auto& cap = target.add<CapsuleCollider>();
            cap.radius = 0.35f;
            cap.height = 1.0f;
            cap.direction = 0;  // side on: 0.7 thick along the flight
        }
        frames(1);
        SceneObject& shot = world->copy(tpl, {0, 1, 0}, Quat::identity());
        Bullet& b = *shot.get<Bullet>();
        b.StartPos = shot.position();
        shot.get<RigidBody>()->setVelocity({0, 0, speed});
        frames(1, 1.0f / 3);  // 116 units of flight
        EXPECT_FALSE(world->find("Bullet")) << "stopped and removed, not flown through";
        if (std::string(c.target) == "wall") {
            SceneObject* fx = world->find("BulletHit");
            ASSERT_NE(fx, nullptr);
            EXPECT_NEAR(fx->position().z, 40 - 0.05f, 0.1f);
        } else {
            ASSERT_EQ(probe.damage.size(), 1u);
            EXPECT_NEAR(probe.damage[0].point.z, 40 - 0.35f, 0.1f);
        }
        for (SceneObject* o : world->roots())
            if (!o->stored())
                world->destroy(*o);
        frames(1);
    }
}

TEST_F(BulletHits, ABulletThatHitsNothingIsGoneAfterFourSeconds) {
    SceneObject& shot =
        world->copy(world->scenes().templateByName("Bullet"), {0, 1, 0}, Quat::identity());
    shot.get<RigidBody>()->setVelocity({0, 0, 350});
    frames(239);  // 3.98 s
    EXPECT_TRUE(world->find("Bullet"));
    frames(2);
    EXPECT_FALSE(world->find("Bullet"));
}

}  // namespace
}  // namespace wattle::test
