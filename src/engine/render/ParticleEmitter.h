#pragma once
// Small effects (blood, feathers, gore, sparks, dust, explosions): round billboards thrown out of
// the object's position, in a cone about its +y, that fall, shrink or grow and change colour over
// their life. A burst is emitted when the emitter starts, then `rate` a second while `emitting`.
// The simulation runs in frame steps, so it stands still while the game is paused, headless too.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

struct Particle {
    Vec3 position;   // world units
    Vec3 velocity;   // units per second
    float age = 0;   // seconds
    float life = 1;  // seconds
};

class ParticleEmitter : public Component {
public:
    float rate = 0;  // particles per second while emitting
    int burst = 10;  // particles at start
    bool emitting = true;
    float lifetime = 1.0f;    // seconds; each particle lives 75 % to 100 % of it
    float speed = 3;          // units per second; each particle 50 % to 100 % of it
    float spread = 45;        // degrees from the object's +y; 180 sends them every way
    float startSize = 0.15f;  // units across
    float endSize = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 9.81f;  // units per second squared, downwards
    // Share of its speed a particle loses each second (0 keeps it; 3 settles a puff in about a
    // second), so smoke and dust slow and hang instead of flying off.
    float drag = 0;
    // Light added to what is behind (fire, flashes, sparks) rather than laid over it (smoke).
    bool additive = false;
    int maxParticles = 200;

    // Throws out `count` more at once (capped by maxParticles).
    void emit(int count);
    // Advances every particle by `dt` seconds; frame steps call it with the frame delta.
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    Color colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;

    static void describe(TypeBuilder<ParticleEmitter>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    float random01();

    std::vector<Particle> particles_;
    float owed_ = 0;  // fractional particles the rate has earned
    // Its own generator, so effects never use up the game's random numbers.
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace wattle
