#pragma once
// Animator: runs an AnimationController on its scene object. The controller asset is shared
// data (parameters, states, transitions); the Animator holds this object's parameter values, its
// current state and time, and the clip curves bound to its own object tree. Naming: where game
// fields hold "the animation controller of an object", they hold this component (registered as
// "Animator"); AnimationController is always the asset. The AnimationModule
// evaluates every active, enabled Animator once per frame, after the frame's routines.
//
// Per evaluation: the current state's time advances (events in the passed span fire in order),
// then the transitions are checked (from any state first, then the current state's, in the order
// they were added; the first that holds starts and consumes the triggers it tested), then the pose
// is written. A transition with a duration cross-fades: until it ends the source stays the
// current state and the destination is the next state.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/clip_binding.h"
#include "engine/animation/cross_fade_pose.h"
#include "engine/animation/pose_writer.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace engine {

/// Which clock drives an animation.
enum class AnimationUpdateMode {
    GameTime = 0,  // scaled by the time scale
    RealTime = 1,  // unscaled: keeps playing in slow motion and pause
};

class Animator : public Behaviour {
public:
    AssetRef<AnimationController> controller;
    /// Factor on every state's playback speed.
    float speed = 1;
    AnimationUpdateMode updateMode = AnimationUpdateMode::GameTime;
    /// Keep state, time and parameters across a deactivation (otherwise they start over).
    bool keepStateOnDisable = false;

    /// Raised with the state's name when a state starts playing (Play, CrossFade or a
    /// transition; for a cross-fade when it starts).
    Event<const std::string&> OnStateEntered;

    void Reflect(Fields& f) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // ---- parameters: an unknown name or a wrong type is warned about once and ignored ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    /// Stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    bool HasParameter(std::string_view name);

    // ---- states ----
    /// Jumps to the state at `normalizedTime` (0 = its start); the next evaluation shows that
    /// pose without advancing. False (and a warning) for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0);
    /// Fades from the current pose to the state over `seconds`; 0 or less is Play.
    bool CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0);
    /// "" without a controller.
    const std::string& GetCurrentStateName();
    bool IsInState(std::string_view stateName);
    /// Seconds of clip time over the clip length; grows past 1 as a state keeps playing (loop
    /// count + fraction). 1 for a state without a clip.
    float GetCurrentStateNormalizedTime();
    /// Seconds; 0 for a state without a clip.
    float GetCurrentClipLength();
    bool IsInTransition() const { return fading_; }
    /// The destination of the running cross-fade, "" when none.
    const std::string& GetNextStateName();

    /// Resolves the clips' curves again (after children were renamed, added or moved).
    void Rebind();
    /// Advances by `seconds` (of this animator's clock, before `speed`) and writes the pose.
    void Evaluate(float seconds);

private:
    friend class AnimationModule;
    int activeSlot_ = -1;  // place in the world's list of active animators
    struct Value {
        bool boolValue = false;
        int intValue = 0;
        float floatValue = 0;
    };
    struct Playback {
        int state = -1;
        /// Seconds of clip time, not wrapped.
        double time = 0;
        double previousTime = 0;
        /// Events at the start time still have to fire.
        bool fresh = true;
    };

    bool EnsureReady();
    void ResetToDefault();
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* use);
    const AnimationClip* ClipOf(int state) const;
    float StateSpeed(int state) const;
    bool StateLoops(int state) const;
    double NormalizedTime(const Playback& playback, bool previous) const;
    float SampleTime(const Playback& playback) const;
    ClipBinding* BindingFor(int state);
    bool Advance(Playback& playback, float seconds, uint64_t generation);
    bool ConditionsHold(int transition);
    bool ExitTimeReached(const AnimatorTransition& transition) const;
    void CheckTransitions();
    void StartTransition(int destination, float duration, float offset);
    void Enter(Playback& playback, int state, float normalizedTime);
    void FinishFade();
    void WritePose();
    void WarnData(const std::string& key, const std::string& message) const;

    const AnimationController* readyFor_ = nullptr;
    std::vector<Value> values_;
    /// Parameter index per condition of each transition (-1 unknown).
    std::vector<std::vector<int>> conditionParameters_;
    /// Float parameter index per state for its speed multiplier (-1 none).
    std::vector<int> speedParameters_;
    Playback current_;
    Playback next_;
    bool fading_ = false;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool skipAdvance_ = true;
    bool resetOnActivate_ = false;
    /// Bumps on every state change, so work for a replaced state stops.
    uint64_t generation_ = 0;

    struct BoundClip {
        const AnimationClip* clip;
        ClipBinding binding;
    };
    std::deque<BoundClip> bindings_;  // deque: bindings stay put while more are added
    PoseWriter writer_;
    CrossFadePose fadePose_;
};

}  // namespace engine
