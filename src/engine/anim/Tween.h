#pragma once
// The tweening service: fades a scene object to an opacity over a time. The object's own opacity
// is eased linearly; its children follow, as opacity multiplies down the hierarchy. Fades run on
// scaled frame time, so a paused game (time scale 0) holds them where they are.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;
class SceneObject;

class Tween : public WorldService {
public:
    static Tween& of(World& world);

    // Starts fading `object` from its opacity now to `alpha` (0..1, clamped) over `seconds` of
    // scaled time, replacing any fade it had. Zero or fewer seconds sets the opacity at once.
    void fadeTo(SceneObject& object, float alpha, float seconds);
    // Whether a fade is still running on the object.
    bool fading(const SceneObject& object) const;

    void afterFrameSteps() override;
    void sceneUnloaded() override;

private:
    explicit Tween(World& world) : world_(world) {}

    struct Fade {
        ObjectRef object;
        float from = 1;
        float to = 0;
        float seconds = 0;
        float elapsed = 0;
    };
    World& world_;
    std::vector<Fade> fades_;
};

}  // namespace wattle
