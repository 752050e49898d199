// Particle emitters: the burst at start, the rate over time, life, gravity, colour over life, the
// cap, and a pause that stops everything.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class Particles : public WorldTest {
protected:
    ParticleEmitter& make(const std::function<void(ParticleEmitter&)>& setup) {
        SceneObject& o = world->createObject("Effect");
        o.setPosition({0, 1, 0});
        o.setShown(false);
        ParticleEmitter& e = o.add<ParticleEmitter>();
        setup(e);
        o.setShown(true);
        return e;
    }
};

TEST_F(Particles, BurstThenRateUntilTheyDie) {
    ParticleEmitter& e = make([](ParticleEmitter& e) {
        e.burst = 12;
        e.rate = 30;
        e.lifetime = 0.5f;
        e.gravity = 0;
        e.speed = 2;
    });
    frames(1);
    EXPECT_EQ(e.particles().size(), 12u + 0u);  // the rate's first half particle is still owed
    frames(12);                                 // 0.2 s more: about 6 from the rate
    EXPECT_GE(e.particles().size(), 17u);
    EXPECT_LE(e.particles().size(), 19u);
    for (const Particle& p : e.particles())
        EXPECT_LE(distance(p.position, {0, 1, 0}), 2 * 0.22f + 1e-3f);
    e.emitting = false;
    frames(40);  // past every particle's life
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(Particles, GravityColourAndSizeFollowTheLife) {
    ParticleEmitter& e = make([](ParticleEmitter& e) {
        e.burst = 5;
        e.speed = 0;
        e.lifetime = 2;
        e.gravity = 10;
        e.startColor = {1, 0, 0, 1};
        e.endColor = {0, 0, 1, 0};
        e.startSize = 0.4f;
        e.endSize = 0.0f;
    });
    frames(1);
    e.simulate(0.5f);
    for (const Particle& p : e.particles()) {
        EXPECT_LT(p.position.y, 1 - 1.0f);  // fallen more than 10 * 0.5^2 / 2 = 1.25 minus a frame
        Color c = e.colorAt(p);
        float t = p.age / p.life;
        EXPECT_NEAR(c.r, 1 - t, 1e-5f);
        EXPECT_NEAR(c.b, t, 1e-5f);
        EXPECT_NEAR(e.sizeAt(p), 0.4f * (1 - t), 1e-5f);
    }
}

TEST_F(Particles, TheCapHoldsAndAPauseFreezesThem) {
    ParticleEmitter& e = make([](ParticleEmitter& e) {
        e.burst = 500;
        e.maxParticles = 50;
        e.lifetime = 5;
    });
    frames(1);
    EXPECT_EQ(e.particles().size(), 50u);
    Vec3 before = e.particles()[0].position;
    world->clock().setTimeScale(0);
    frames(10);
    EXPECT_EQ(e.particles()[0].position, before);
}

}  // namespace
}  // namespace wattle::test
