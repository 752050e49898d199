#pragma once
// A clip-by-name animation player. It plays the clips listed in `clips` (assets/clips/NAME.json)
// on the object's children (a track led by "../" reaches from the object's parent up): `play`
// starts a clip at once and stops the others on its layer, `crossFade` fades it in over
// `fadeLength` seconds while the others on its layer fade out, `stop` ends everything. Clips
// advance by the scaled frame delta in the frame step, so pause holds them; it runs headless, so
// tests and the console can ask what plays.
//
// Blending: each moved part takes the weighted sum of the clips that move it; when the weights add
// up to less than 1 the rest is the part's pose at creation. A part no clip moves any more goes
// back to that pose. A "once" clip that reaches its end stops playing but holds its last pose
// until another clip on its layer is played or faded in, or it is stopped. Layers only group
// which clips a play or cross-fade stops.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

struct AnimationClip;

class Animation : public Component {
public:
    std::vector<std::string> clips;  // clip names this player knows
    std::string clip;                // played when the component first runs, if playAutomatically
    bool playAutomatically = false;
    float fadeLength = 0.3f;  // seconds, the default cross-fade
    float speed = 1;          // playback rate of every clip (a quicker run cycle)
    // The clip most recently played or faded to, while it plays; "" when none does. Kept up to
    // date by the player (read by the console and the state dump; writing it does nothing).
    std::string playing;

    // False (nothing changes) when the clip is not on the list or its file could not be loaded.
    bool play(std::string_view name);
    // A negative fade means fadeLength.
    bool crossFade(std::string_view name, float fade = -1);
    void stop();
    void stop(std::string_view name);

    bool has(std::string_view name) const;
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;  // any clip
    float weight(std::string_view name) const;
    float time(std::string_view name) const;  // seconds into the clip, wrapped for loops
    void setLayer(std::string_view name, int layer);
    // The clips that play now with their weights, in list order.
    std::vector<std::pair<std::string, float>> playingClips() const;

    // Advances every clip by `dt` seconds and poses the parts (the frame step does this with the
    // frame delta).
    void advance(float dt);

    static void describe(TypeBuilder<Animation>& t);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> channelOf;        // per track: index into channels_, -1 if no target
        std::vector<std::size_t> cursors;  // per track: last key segment
        float time = 0;
        float weight = 0;
        float targetWeight = 0;
        float fadeRate = 0;  // weight per second towards targetWeight
        int layer = 0;
        bool enabled = false;   // contributes a pose
        bool finished = false;  // a once clip at its end, holding
    };
    struct Channel {
        ObjectRef target;
        std::string path;  // a track's path through "*", looked for anew at each start
        int property = 0;  // ClipProperty
        Vec3 restVector;
        Quat restRotation;
        bool posed = false;  // moved by a clip at the last evaluation
    };

    void ensureReady();
    State* find(std::string_view name);
    const State* find(std::string_view name) const;
    void start(State& s, bool restart);
    void pose();

    std::vector<State> states_;
    std::vector<Channel> channels_;
    std::size_t bound_ = 0;  // entries of `clips` loaded and bound
    bool autoPlayed_ = false;
    // Scratch for blending, kept to spare allocations each frame.
    std::vector<float> weightSum_;
    std::vector<Vec3> vectorSum_;
    std::vector<Quat> rotationSum_;
};

}  // namespace wattle
