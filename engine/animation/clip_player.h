#pragma once
// ClipPlayer: plays named clips directly, without a state machine — for simple props. Each clip
// is known by a name (its own, or the one given to AddClip); one plays at a time, or two during
// a cross-fade. Evaluated by the AnimationModule after the animators.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_binding.h"
#include "engine/animation/cross_fade_pose.h"
#include "engine/animation/pose_writer.h"
#include "engine/core/behaviour.h"

namespace engine {

/// What happens at the end of a clip.
enum class ClipWrapMode {
    Default = 0,  // the clip's own loop flag: Loop or Once
    Once = 1,     // stop at the end (the end pose stays)
    Loop = 2,
    PingPong = 3,      // forth and back
    ClampForever = 4,  // hold the end pose and keep playing
};

class ClipPlayer : public Behaviour {
public:
    /// The clip Play() plays, and the one played at activation with playAutomatically.
    AssetRef<AnimationClip> clip;
    /// Clips known by their names.
    std::vector<AssetRef<AnimationClip>> clips;
    bool playAutomatically = true;
    ClipWrapMode wrapMode = ClipWrapMode::Default;
    AnimationUpdateMode updateMode = AnimationUpdateMode::GameTime;

    void Reflect(Fields& f) override;
    void OnActivate() override;
    void OnDeactivate() override;

    /// Makes the clip known under `name` (replacing a clip of that name).
    void AddClip(AssetRef<AnimationClip> clip, std::string name);
    /// The clip known by `name`, or null.
    AnimationClip* GetClip(std::string_view name);
    int ClipCount();

    /// Plays the default clip from its start.
    bool Play();
    /// Plays the named clip from its start and stops the others. False for an unknown name.
    bool Play(std::string_view name);
    /// Fades from whatever plays to the named clip (from its start) over `seconds`.
    bool CrossFade(std::string_view name, float seconds);
    /// Stops every clip and rewinds it; the pose stays as it is.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name);

    /// Seconds of clip time of the named clip (its position when it plays next: Play rewinds).
    void SetTime(std::string_view name, float seconds);
    float GetTime(std::string_view name);
    void SetNormalizedTime(std::string_view name, float normalizedTime);
    float GetNormalizedTime(std::string_view name);
    void SetSpeed(std::string_view name, float speed);

    /// Writes the pose of the playing clips at their current times, without advancing.
    void Sample();
    /// Resolves the clips' curves again (after the object tree changed).
    void Rebind();
    /// Advances by `seconds` and writes the pose.
    void Evaluate(float seconds);

private:
    friend class AnimationModule;
    int activeSlot_ = -1;  // place in the world's list of active clip players
    struct Entry {
        std::string name;
        AssetRef<AnimationClip> clip;
        double time = 0;
        float speed = 1;
        bool playing = false;
        bool fresh = true;
        int binding = -1;
    };
    void EnsureEntries();
    Entry* Find(std::string_view name);
    int IndexOf(std::string_view name);
    ClipWrapMode WrapOf(const Entry& entry) const;
    float SampleTime(const Entry& entry) const;
    ClipBinding* BindingOf(Entry& entry);
    void Start(int index);
    bool Advance(Entry& entry, float seconds, uint64_t generation);
    void Halt(int index);
    void WritePose();

    bool entriesBuilt_ = false;
    std::vector<Entry> entries_;
    int main_ = -1;
    int fadingOut_ = -1;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool skipAdvance_ = false;
    uint64_t generation_ = 0;
    std::deque<ClipBinding> bindings_;  // deque: bindings stay put while more are added
    PoseWriter writer_;
    CrossFadePose fadePose_;
};

}  // namespace engine
