#include "engine/render/ParticleEmitter.h"

#include "engine/core/ContentLimits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

// A 32-bit xorshift step. The top 24 bits over 2^24 give 0 up to but not including 1, which a
// float holds exactly.
float ParticleEmitter::random01() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::onStart() {
    // Mixing in the creation index gives emitters different sequences. The xor may come to 0, the
    // one state xorshift cannot leave.
    seed_ ^= static_cast<std::uint32_t>(object().creationIndex() * 2654435761u);
    if (seed_ == 0)
        seed_ = 1;
    emit(burst);
}

void ParticleEmitter::onFrame() {
    simulate(deltaTime());
}

void ParticleEmitter::emit(int count) {
    Vec3 origin = object().position();
    Quat rot = object().rotation();
    // At 180 degrees cosMax is -1, so cosT runs from 1 to -1, the whole sphere; at 0 it stays 1,
    // along the axis.
    float cosMax = std::cos(clampValue(spread, 0.0f, 180.0f) * kDegToRad);
    // Whatever a console set since the file was read, the cap holds.
    const int most = std::min(maxParticles, kMaxParticles);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < most; ++i) {
        // A direction uniform over the spherical cap within `spread` of +y.
        float cosT = 1 - random01() * (1 - cosMax);
        // Rounding can take 1 - cosT * cosT just below 0, whose root would be NaN.
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = random01() * 2 * kPi;
        Vec3 dir = rot * Vec3{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
        Particle p;
        p.position = origin;
        p.velocity = dir * (speed * (0.5f + 0.5f * random01()));
        // The floor keeps life above 0, since colorAt() and sizeAt() divide by it.
        p.life = std::max(0.01f, lifetime * (0.75f + 0.25f * random01()));
        particles_.push_back(p);
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0)
        return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        if (drag > 0)
            p.velocity = p.velocity * std::exp(-drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emitting && rate > 0) {
        owed_ += rate * dt;
        int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        emit(n);
    }
}

Color ParticleEmitter::colorAt(const Particle& p) const {
    float t = clamp01(p.age / p.life);
    return {startColor.r + (endColor.r - startColor.r) * t,
            startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t,
            startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    float t = clamp01(p.age / p.life);
    return startSize + (endSize - startSize) * t;
}

namespace {
// A count of particles from a file: 0 to kMaxParticles.
std::function<std::string(Component&)> particleCount(int ParticleEmitter::*field) {
    return [field](Component& c) -> std::string {
        int n = static_cast<ParticleEmitter&>(c).*field;
        if (n >= 0 && n <= kMaxParticles)
            return {};
        return "is " + std::to_string(n) + "; from 0 to " + std::to_string(kMaxParticles);
    };
}
}  // namespace

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .check(particleCount(&ParticleEmitter::burst))
        .field("emitting", &ParticleEmitter::emitting)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("additive", &ParticleEmitter::additive)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .check(particleCount(&ParticleEmitter::maxParticles));
}

WATTLE_COMPONENT(ParticleEmitter);

}  // namespace wattle
