#pragma once
// A red mark at the screen's edge towards whatever last hurt the player, fading over `Fade`
// seconds. The four edge marks (children "Front", "Right", "Back" and "Left", each an Image)
// share the direction by how far it lies their way, worked out anew each frame from the view, so
// the mark slides round the edge as the player turns.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Image;

class HitDirectionMark : public Component {
public:
    float Fade = 1;         // seconds from full to nothing
    float Strength = 0.8f;  // alpha of a mark straight ahead of its edge, at the hurt

    // The alpha of each edge for a hurt `ago` seconds back at `right`, `ahead` metres in the
    // view's own right and forward axes: front, right, back, left.
    static void edgeAlphas(float right, float ahead, float ago, float fade, float strength,
                           float out[4]);

    static void describe(TypeBuilder<HitDirectionMark>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    Image* edges_[4] = {};
    int seen_ = 0;
    float ago_ = 1e9f;
};

}  // namespace wattle
