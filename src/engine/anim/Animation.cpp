#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

namespace {
// A track names a part below the player, or, led by "../", one beside it or further up (the
// arms' reload tips the gun's anchor, which sits beside them). A "*" step stands for whichever
// child is there: the gun in hand changes, and the reload moves the magazine of each.
SceneObject* trackTarget(SceneObject& self, std::string_view path) {
    SceneObject* from = &self;
    while (path.substr(0, 3) == "../") {
        from = from->parent();
        if (!from)
            return nullptr;
        path.remove_prefix(3);
    }
    while (!path.empty() && from) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step != "*") {
            from = from->findChild(step);
            continue;
        }
        SceneObject* found = nullptr;
        for (SceneObject* c : from->children())
            if (SceneObject* t = path.empty() ? c : trackTarget(*c, path)) {
                found = t;
                break;
            }
        return found;
    }
    return from;
}

bool followsChanges(std::string_view path) {
    return path == "*" || path.find("*/") != std::string_view::npos ||
           (path.size() >= 2 && path.substr(path.size() - 2) == "/*");
}
}  // namespace

// Binding now takes the rest pose while no clip of this player has moved the parts yet.
void Animation::onCreate() {
    ensureReady();
}

// Loads the clips and binds their tracks to the parts once: 500 turkeys pose every frame, so no
// child is looked up by name after this.
void Animation::ensureReady() {
    // Names added to the list later (a player made in code) are bound at the next call.
    if (bound_ == clips.size())
        return;
    SceneObject& self = object();
    const auto& root = self.world().scenes().assetsRoot();
    for (; bound_ < clips.size(); ++bound_) {
        const std::string& name = clips[bound_];
        if (find(name))
            continue;
        bool first = false;
        Result<std::shared_ptr<const AnimationClip>> got = ClipLibrary::get(root, name, first);
        if (!got) {
            if (first)
                logWarning(got.error());
            continue;
        }
        std::shared_ptr<const AnimationClip> clip = *got;
        State s;
        s.name = name;
        s.clip = clip;
        for (const ClipTrack& track : clip->tracks) {
            bool follows = followsChanges(track.target);
            SceneObject* target = trackTarget(self, track.target);
            if (!target && !follows) {
                logWarning("object \"" + objectPath(self) + "\": clip \"" + name + "\" moves \"" +
                           track.target + "\", which is not below it; that track is left out");
                s.channelOf.push_back(-1);
                continue;
            }
            int property = static_cast<int>(track.property);
            int index = -1;
            for (std::size_t c = 0; c < channels_.size(); ++c)
                if (channels_[c].property == property &&
                    (follows ? channels_[c].path == track.target
                             : channels_[c].path.empty() && channels_[c].target.get() == target))
                    index = static_cast<int>(c);
            if (index < 0) {
                Channel ch;
                ch.target = target;
                if (follows)
                    ch.path = track.target;
                ch.property = property;
                if (target) {
                    ch.restVector = track.property == ClipProperty::Scale ? target->localScale()
                                                                          : target->localPosition();
                    ch.restRotation = target->localRotation();
                }
                channels_.push_back(ch);
                index = static_cast<int>(channels_.size() - 1);
            }
            s.channelOf.push_back(index);
        }
        s.cursors.assign(clip->tracks.size(), 0);
        states_.push_back(std::move(s));
    }
    weightSum_.resize(channels_.size());
    vectorSum_.resize(channels_.size());
    rotationSum_.resize(channels_.size());
}

Animation::State* Animation::find(std::string_view name) {
    for (State& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

const Animation::State* Animation::find(std::string_view name) const {
    for (const State& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

void Animation::start(State& s, bool restart) {
    // A part found through "*" is looked for again, and its pose now is its rest.
    for (int c : s.channelOf) {
        if (c < 0 || channels_[c].path.empty())
            continue;
        Channel& ch = channels_[c];
        SceneObject* now = trackTarget(object(), ch.path);
        if (now == ch.target.get())
            continue;
        ch.target = now;
        ch.posed = false;
        if (now) {
            ch.restVector = static_cast<ClipProperty>(ch.property) == ClipProperty::Scale
                                ? now->localScale()
                                : now->localPosition();
            ch.restRotation = now->localRotation();
        }
    }
    if (restart || !s.enabled || s.finished) {
        s.time = 0;
        std::fill(s.cursors.begin(), s.cursors.end(), 0);
    }
    s.enabled = true;
    s.finished = false;
    playing = s.name;
}

// Gives the clip full weight at once and poses the parts now rather than at the next frame step.
// Clips on other layers keep their weight and still blend in.
bool Animation::play(std::string_view name) {
    ensureReady();
    State* s = find(name);
    if (!s)
        return false;
    for (State& o : states_)
        if (&o != s && o.layer == s->layer) {
            o.enabled = o.finished = false;
            o.weight = o.targetWeight = 0;
        }
    start(*s, true);
    s->weight = s->targetWeight = 1;
    s->fadeRate = 0;
    pose();
    return true;
}

// With a fade above 0 this only sets targets and rates; the parts follow at the next advance. The
// rate covers a whole unit of weight in the fade time: 0.5 s gives 2 per second, so a clip already
// at 0.4 reaches 1 after 0.3 s.
bool Animation::crossFade(std::string_view name, float fade) {
    ensureReady();
    State* s = find(name);
    if (!s)
        return false;
    if (fade < 0)
        fade = fadeLength;
    // No finite rate exists for a zero fade, so it becomes a plain play; a fadeLength of 0 ends up
    // here too.
    if (fade <= 0)
        return play(name);
    float rate = 1.0f / fade;
    for (State& o : states_)
        if (&o != s && o.layer == s->layer && o.enabled) {
            o.targetWeight = 0;
            o.fadeRate = rate;
        }
    // A clip that was off rises from 0. One holding its end keeps its weight while its time
    // restarts, so its share of the blend does not drop.
    if (!s->enabled || s->finished)
        s->weight = s->finished ? s->weight : 0;
    start(*s, false);
    s->targetWeight = 1;
    s->fadeRate = rate;
    return true;
}

// With every weight at 0, pose writes the rest value to the channels it posed last time. Clip
// times stay as they are until start resets them.
void Animation::stop() {
    ensureReady();
    for (State& s : states_) {
        s.enabled = s.finished = false;
        s.weight = s.targetWeight = 0;
    }
    playing.clear();
    pose();
}

void Animation::stop(std::string_view name) {
    ensureReady();
    if (State* s = find(name)) {
        s->enabled = s->finished = false;
        s->weight = s->targetWeight = 0;
        if (playing == name)
            playing.clear();
        pose();
    }
}

// Sees bound clips only: a name just added to the list is unknown here until a call that binds,
// such as play or advance.
bool Animation::has(std::string_view name) const {
    return find(name) != nullptr;
}

bool Animation::isPlaying(std::string_view name) const {
    const State* s = find(name);
    return s && s->enabled && !s->finished;
}

bool Animation::isPlaying() const {
    for (const State& s : states_)
        if (s.enabled && !s.finished)
            return true;
    return false;
}

// A clip holding its end still reports its weight, though isPlaying is false for it, because it
// still shapes the pose.
float Animation::weight(std::string_view name) const {
    const State* s = find(name);
    return s && s->enabled ? s->weight : 0.0f;
}

float Animation::time(std::string_view name) const {
    const State* s = find(name);
    return s ? s->time : 0.0f;
}

// Matters from the next play or cross-fade on; clips already running together on the new layer are
// not stopped.
void Animation::setLayer(std::string_view name, int layer) {
    ensureReady();
    if (State* s = find(name))
        s->layer = layer;
}

std::vector<std::pair<std::string, float>> Animation::playingClips() const {
    std::vector<std::pair<std::string, float>> out;
    for (const State& s : states_)
        if (s.enabled && !s.finished)
            out.emplace_back(s.name, s.weight);
    return out;
}

void Animation::onFrame() {
    // The flag is set before the check, so the automatic start gets one chance, and it does not
    // replace a clip that is already playing.
    if (!autoPlayed_) {
        autoPlayed_ = true;
        if (playAutomatically && !clip.empty() && !isPlaying())
            play(clip);
    }
    // speed scales the fades too: at speed 2 a 0.3 s cross-fade takes 0.15 s of frame time.
    advance(deltaTime() * speed);
}

void Animation::advance(float dt) {
    ensureReady();
    bool any = false;
    for (State& s : states_) {
        if (!s.enabled)
            continue;
        if (s.weight != s.targetWeight) {
            float step = s.fadeRate * dt;
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                                 : std::max(s.targetWeight, s.weight - step);
        }
        if (s.targetWeight <= 0 && s.weight <= 0) {
            s.enabled = s.finished = false;
            if (playing == s.name)
                playing.clear();
            continue;
        }
        any = true;
        // A held clip can still fade and counts as active, but its time stays put.
        if (s.finished)
            continue;
        float length = s.clip->length;
        s.time += dt;
        // fmod keeps the overshoot: length 2, time 1.9 and a step of 0.2 give 0.1. Length 0 is
        // left out because fmod by 0 gives no number.
        if (s.clip->wrap == ClipWrap::Loop) {
            if (length > 0 && s.time >= length)
                s.time = std::fmod(s.time, length);
        } else if (s.time >= length) {
            s.time = length;
            s.finished = true;
            if (playing == s.name)
                playing.clear();
        }
    }
    // When the last clip has just faded out nothing is active, yet its channels are still marked
    // as posed. One more pose returns them to rest and clears the marks.
    if (any || std::any_of(channels_.begin(), channels_.end(), [](auto& c) { return c.posed; }))
        pose();
}

// Blends every enabled clip into each part; the remainder of the weight is the rest pose.
void Animation::pose() {
    std::size_t n = channels_.size();
    std::fill(weightSum_.begin(), weightSum_.end(), 0.0f);
    std::fill(vectorSum_.begin(), vectorSum_.end(), Vec3{});
    std::fill(rotationSum_.begin(), rotationSum_.end(), Quat(0, 0, 0, 0));
    for (State& s : states_) {
        if (!s.enabled || s.weight <= 0)
            continue;
        const auto& tracks = s.clip->tracks;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            int c = s.channelOf[t];
            if (c < 0)
                continue;
            float w = s.weight;
            weightSum_[c] += w;
            if (tracks[t].property == ClipProperty::Rotation) {
                Quat q = tracks[t].sampleRotation(s.time, s.cursors[t]);
                Quat rest = channels_[c].restRotation;
                // Same hemisphere as the rest pose, so the sum does not cancel out.
                if (q.x * rest.x + q.y * rest.y + q.z * rest.z + q.w * rest.w < 0)
                    w = -w;
                // Only the quaternion sum takes the flipped sign; the weight sum stays positive.
                // With a rest of (0, 0, 0, 1), a sample of (0, 0, 0, -1) at weight 0.5 adds (0, 0,
                // 0, 0.5).
                Quat& acc = rotationSum_[c];
                acc = Quat(acc.x + q.x * w, acc.y + q.y * w, acc.z + q.z * w, acc.w + q.w * w);
            } else {
                vectorSum_[c] += tracks[t].sampleVector(s.time, s.cursors[t]) * w;
            }
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        Channel& ch = channels_[c];
        float w = weightSum_[c];
        // Idle channels are skipped, so other code can move those parts between clips.
        if (w <= 0 && !ch.posed)
            continue;
        SceneObject* target = ch.target.get();
        if (!target)
            continue;
        auto property = static_cast<ClipProperty>(ch.property);
        // A weight of 0.3 leaves 0.7 for the rest pose. Weights 1 and 0.5 leave none and total
        // 1.5, so positions 0 and 3 blend to 1.5 / 1.5 = 1.
        float rest = w < 1 ? 1 - w : 0;
        float total = w + rest;
        if (property == ClipProperty::Rotation) {
            Quat r = ch.restRotation;
            Quat a = rotationSum_[c];
            target->setLocalRotation(
                Quat(a.x + r.x * rest, a.y + r.y * rest, a.z + r.z * rest, a.w + r.w * rest));
        } else {
            Vec3 v = (vectorSum_[c] + ch.restVector * rest) / total;
            if (property == ClipProperty::Scale)
                target->setLocalScale(v);
            else
                target->setLocalPosition(v);
        }
        ch.posed = w > 0;
    }
}

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("fadeLength", &Animation::fadeLength)
        .field("speed", &Animation::speed)
        .field("playing", &Animation::playing);
}

WATTLE_COMPONENT(Animation);

}  // namespace wattle
