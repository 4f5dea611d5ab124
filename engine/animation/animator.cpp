/*
 * Runs a state machine on a shared controller: parameters select transitions, transitions select
 * states, and the states' clips are sampled into a pose. Calls that use the controller first pass
 * through EnsureReady, which rebuilds the index tables and resets playback when the controller
 * pointer changes; after that, states and parameters are addressed by index. Evaluate advances
 * current_ and, during a fade, next_, then ends a finished fade or checks transitions, and writes
 * the pose last. Event handlers may call back into the same object midway, so generation_ is
 * compared to notice that a state was replaced.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_module.h"
#include "engine/animation/warn_once.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// The name getters return references, so their empty answer needs a string that outlives the call.
const std::string kNoName;

// Normalised times of whole loops are compared with a little slack: a clip of 0.5 s played in
// steps of 1/60 s must end after 30 steps, not 31.
constexpr double kTimeSlack = 1e-6;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
    }
    return "?";
}

}  // namespace

void Animator::Reflect(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    f("updateMode", updateMode);
    f("keepStateOnDisable", keepStateOnDisable);
}

void Animator::OnActivate() {
    AnimationModule::Track(*this);
    // The reset put off by OnDeactivate happens here, so parameters set while inactive are
    // overwritten too. Clearing the flag without a controller loses nothing: EnsureReady has then
    // set readyFor_ to null, and the next controller starts from a full reset.
    if (resetOnActivate_) {
        resetOnActivate_ = false;
        if (EnsureReady()) {
            Rebind();
            ResetToDefault();
        }
    }
}

void Animator::OnDeactivate() {
    AnimationModule::Untrack(*this);
    // Only a mark: until the next activation the getters still report the old state and values.
    if (!keepStateOnDisable) resetOnActivate_ = true;
}

void Animator::WarnData(const std::string& key, const std::string& message) const {
    const AnimationController* c = controller.Get();
    // The id belongs to the controller, not to this object, so animators sharing an asset share
    // the warning key. An asset without a path is told apart by its address.
    std::string id = !c ? "none" : c->AssetPath().empty() ? fmt::format("{}", fmt::ptr(c)) : c->AssetPath();
    WarnOnce("animator:" + id + ":" + key, fmt::format("Animator on \"{}\": {}", Owner().Path(), message));
}

bool Animator::EnsureReady() {
    const AnimationController* c = controller.Get();
    if (!c) {
        readyFor_ = nullptr;
        return false;
    }
    if (c == readyFor_) return true;
    // Must be set before ResetToDefault below, which reads the controller through readyFor_.
    readyFor_ = c;
    conditionParameters_.clear();
    for (const AnimatorTransition& transition : c->Transitions()) {
        auto& indices = conditionParameters_.emplace_back();
        for (const AnimatorCondition& condition : transition.conditions) {
            int index = c->FindParameter(condition.parameter);
            if (index < 0) {
                WarnData("condition:" + condition.parameter,
                         fmt::format("a transition to \"{}\" tests the unknown parameter \"{}\"",
                                     transition.to, condition.parameter));
            }
            // An unknown parameter is stored as -1 rather than skipped, so the indices stay
            // aligned with transition.conditions. ConditionsHold fails on -1, hence such a
            // transition never starts.
            indices.push_back(index);
        }
    }
    speedParameters_.clear();
    for (const AnimatorState& state : c->States()) {
        int index = -1;
        if (!state.speedParameter.empty()) {
            index = c->FindParameter(state.speedParameter);
            // A parameter of another type counts as missing; with -1 the state runs at its own
            // speed alone.
            if (index >= 0 && c->Parameters()[index].type != AnimatorParameterType::Float) index = -1;
            if (index < 0) {
                WarnData("speed:" + state.speedParameter,
                         fmt::format("state \"{}\" takes its speed from \"{}\", which is no float parameter",
                                     state.name, state.speedParameter));
            }
        }
        speedParameters_.push_back(index);
    }
    // The bindings hold slots handed out by writer_, so both are dropped together. BindingFor
    // builds them again on demand.
    bindings_.clear();
    writer_.Reset();
    fadePose_.Invalidate();
    ResetToDefault();
    return true;
}

// Needs a non-null readyFor_. It enters the default state without raising OnStateEntered.
void Animator::ResetToDefault() {
    const AnimationController& c = *readyFor_;
    values_.assign(c.Parameters().size(), Value{});
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = c.Parameters()[i];
        // A trigger starts cleared whatever boolValue the asset holds, so no transition can fire
        // from a preset trigger.
        values_[i] =
            Value{p.type == AnimatorParameterType::Trigger ? false : p.boolValue, p.intValue, p.floatValue};
    }
    fading_ = false;
    next_ = Playback{};
    Enter(current_, c.DefaultState(), 0);
    // The next Evaluate takes a step of 0. Together with the fresh flag this shows the first pose
    // and still fires events placed at time 0.
    skipAdvance_ = true;
    ++generation_;
}

// ---- parameters ----------------------------------------------------------------------------

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* use) {
    if (!EnsureReady()) {
        WarnOnce("animator-none:" + Owner().Path(),
                 fmt::format("Animator on \"{}\" has no controller; {} \"{}\" is ignored", Owner().Path(),
                             use, name));
        return -1;
    }
    int index = readyFor_->FindParameter(name);
    if (index < 0) {
        WarnData("parameter:" + std::string(name),
                 fmt::format("no parameter \"{}\" ({} ignored)", name, use));
        return -1;
    }
    AnimatorParameterType actual = readyFor_->Parameters()[index].type;
    // No conversion between types: Value keeps a separate member for each kind, so a float written
    // for an Int parameter would never be read by its conditions.
    if (actual != type) {
        WarnData("type:" + std::string(name), fmt::format("parameter \"{}\" is a {}, not a {} ({} ignored)",
                                                          name, TypeName(actual), TypeName(type), use));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[i].boolValue = value;
}

bool Animator::GetBool(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i].boolValue;
}

// Setting it twice before a transition uses it counts once, since it is a flag and not a counter.
void Animator::SetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[i].boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[i].boolValue = false;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) values_[i].intValue = value;
}

int Animator::GetInteger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[i].intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) values_[i].floatValue = value;
}

float Animator::GetFloat(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i].floatValue : 0.0f;
}

// Looks at the name alone, whatever the type, and gives no warning.
bool Animator::HasParameter(std::string_view name) {
    return EnsureReady() && readyFor_->FindParameter(name) >= 0;
}

// ---- states --------------------------------------------------------------------------------

const AnimationClip* Animator::ClipOf(int state) const {
    // Accepts -1 and out-of-range indices, so Enter can be given a controller's missing default
    // state.
    if (!readyFor_ || state < 0 || state >= static_cast<int>(readyFor_->States().size())) return nullptr;
    return readyFor_->States()[state].clip.Get();
}

// The index must be valid. A state speed of 2 with a parameter value of 0.5 gives 1; a value of 0
// freezes the state, and a negative product plays it backwards.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = readyFor_->States()[state];
    float factor = s.speed;
    int parameter = speedParameters_[state];
    if (parameter >= 0) factor *= values_[parameter].floatValue;
    return factor;
}

bool Animator::StateLoops(int state) const {
    const AnimationClip* clip = ClipOf(state);
    // The state's own setting wins over the clip's. With neither a setting nor a clip the state
    // does not loop.
    return readyFor_->States()[state].loop.value_or(clip && clip->Loop());
}

double Animator::NormalizedTime(const Playback& playback, bool previous) const {
    const AnimationClip* clip = ClipOf(playback.state);
    // Without a playable length the state counts as finished, so an exit time of 0.9 is reached at
    // once.
    if (!clip || clip->Length() <= 0) return 1;
    return (previous ? playback.previousTime : playback.time) / clip->Length();
}

float Animator::SampleTime(const Playback& playback) const {
    const AnimationClip* clip = ClipOf(playback.state);
    if (!clip || clip->Length() <= 0) return 0;
    double length = clip->Length();
    if (StateLoops(playback.state)) {
        double t = std::fmod(playback.time, length);
        // fmod keeps the sign: a time of -0.2 in a 1 s clip gives -0.2, which becomes 0.8, so
        // reverse playback wraps to the end.
        if (t < 0) t += length;
        return static_cast<float>(t);
    }
    // A state that does not loop holds its last frame after the end, or its first when played
    // backwards.
    return static_cast<float>(std::clamp(playback.time, 0.0, length));
}

// Replaces the whole playback, setting fresh again. A normalizedTime of 0.5 in a 2 s clip starts
// at 1 s, with previousTime equal so that no span counts as played. Bumping generation_ and
// raising the event are left to the callers.
void Animator::Enter(Playback& playback, int state, float normalizedTime) {
    playback = Playback{};
    playback.state = state;
    const AnimationClip* clip = ClipOf(state);
    if (clip) playback.time = static_cast<double>(normalizedTime) * clip->Length();
    playback.previousTime = playback.time;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!EnsureReady()) {
        WarnOnce("animator-none:" + Owner().Path(),
                 fmt::format("Animator on \"{}\" has no controller; Play(\"{}\") is ignored", Owner().Path(),
                             stateName));
        return false;
    }
    int state = readyFor_->FindState(stateName);
    if (state < 0) {
        WarnData("state:" + std::string(stateName), fmt::format("no state \"{}\" to play", stateName));
        return false;
    }
    fading_ = false;
    next_ = Playback{};
    Enter(current_, state, normalizedTime);
    skipAdvance_ = true;
    // Everything is in place before the event goes out, because a handler may call Play again. The
    // bump also stops an Evaluate that is firing events for the old state.
    ++generation_;
    OnStateEntered.Raise(readyFor_->States()[state].name);
    return true;
}

bool Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    if (seconds <= 0) return Play(stateName, normalizedTime);
    if (!EnsureReady()) return Play(stateName, normalizedTime);  // warns
    int state = readyFor_->FindState(stateName);
    if (state < 0) {
        WarnData("state:" + std::string(stateName), fmt::format("no state \"{}\" to fade to", stateName));
        return false;
    }
    // There are only two playbacks and StartTransition overwrites next_, so a running fade is
    // completed first and its destination becomes the new source.
    if (fading_) FinishFade();
    StartTransition(state, seconds, normalizedTime);
    return true;
}

const std::string& Animator::GetCurrentStateName() {
    if (!EnsureReady() || current_.state < 0) return kNoName;
    return readyFor_->States()[current_.state].name;
}

const std::string& Animator::GetNextStateName() {
    if (!EnsureReady() || !fading_ || next_.state < 0) return kNoName;
    return readyFor_->States()[next_.state].name;
}

// During a cross-fade this answers for the source state; the destination counts only once the fade
// has ended.
bool Animator::IsInState(std::string_view stateName) {
    return EnsureReady() && current_.state >= 0 && readyFor_->States()[current_.state].name == stateName;
}

float Animator::GetCurrentStateNormalizedTime() {
    if (!EnsureReady() || current_.state < 0) return 0;
    return static_cast<float>(NormalizedTime(current_, false));
}

float Animator::GetCurrentClipLength() {
    if (!EnsureReady()) return 0;
    const AnimationClip* clip = ClipOf(current_.state);
    return clip ? clip->Length() : 0.0f;
}

void Animator::Rebind() {
    bindings_.clear();
    writer_.Reset();
    fadePose_.Invalidate();
}

// Bindings are keyed by clip, so two states that use the same clip share one. The pointer is good
// until bindings_ is cleared.
ClipBinding* Animator::BindingFor(int state) {
    if (!readyFor_ || state < 0) return nullptr;
    const AnimatorState& s = readyFor_->States()[state];
    const AnimationClip* clip = s.clip.Get();
    if (!clip) return nullptr;
    for (BoundClip& bound : bindings_) {
        if (bound.clip == clip) return &bound.binding;
    }
    // The binding holds shared ownership of the clip, so the raw pointer used as key cannot come
    // to mean another clip at the same address.
    bindings_.push_back(BoundClip{clip, ClipBinding(s.clip.Shared(), Owner(), writer_)});
    return &bindings_.back().binding;
}

// ---- evaluation ----------------------------------------------------------------------------

bool Animator::Advance(Playback& playback, float seconds, uint64_t generation) {
    // Time moves before the events fire, so a handler that asks for the normalized time sees the
    // new one. The fresh flag is cleared first as well, so start events are offered once.
    playback.previousTime = playback.time;
    playback.time += static_cast<double>(seconds) * StateSpeed(playback.state);
    bool fresh = playback.fresh;
    playback.fresh = false;
    ClipBinding* binding = BindingFor(playback.state);
    if (binding && !binding->Clip()->Events().empty()) {
        auto keepGoing = [this, generation] {
            return IsAlive() && generation_ == generation && IsActiveAndEnabled();
        };
        binding->FireEvents(playback.previousTime, playback.time, fresh, StateLoops(playback.state), Owner(),
                            keepGoing);
        // FireEvents does not report an early stop, so the question is asked again to tell
        // Evaluate whether it may go on.
        return keepGoing();
    }
    return true;
}

// All conditions must hold. An empty list holds too, which lets a transition run on its exit time
// alone.
bool Animator::ConditionsHold(int transition) {
    const AnimatorTransition& t = readyFor_->Transitions()[transition];
    const auto& parameters = conditionParameters_[transition];
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        int p = parameters[i];
        if (p < 0) return false;
        const AnimatorCondition& condition = t.conditions[i];
        const Value& value = values_[p];
        AnimatorParameterType type = readyFor_->Parameters()[p].type;
        bool holds = false;
        if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) {
            // Bool and Trigger know only If and IfNot; a numeric mode on them is false and blocks
            // the transition.
            holds = condition.mode == ConditionMode::IfNot ? !value.boolValue
                    : condition.mode == ConditionMode::If  ? value.boolValue
                                                           : false;
        } else {
            double v = type == AnimatorParameterType::Int ? value.intValue : value.floatValue;
            // An Int parameter compares against a whole threshold: 2.6 becomes 3, so Greater first
            // holds at 4.
            double threshold =
                type == AnimatorParameterType::Int ? std::round(condition.threshold) : condition.threshold;
            switch (condition.mode) {
                case ConditionMode::Greater:
                    holds = v > threshold;
                    break;
                case ConditionMode::Less:
                    holds = v < threshold;
                    break;
                case ConditionMode::Equals:
                    holds = v == threshold;
                    break;
                case ConditionMode::NotEquals:
                    holds = v != threshold;
                    break;
                default:
                    holds = false;
                    break;
            }
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition) const {
    double now = NormalizedTime(current_, false);
    double exit = transition.exitTime;
    // Exit times of 1 and above count whole loops and use the plain comparison below: 2 means
    // after two loops.
    if (StateLoops(current_.state) && exit < 1 && ClipOf(current_.state)) {
        // Once per loop, in the step that passes the exit point.
        double before = NormalizedTime(current_, true);
        // With an exit of 0.75, a step from 1.70 to 1.80 compares floor(1.05) = 1 with floor(0.95)
        // = 0 and passes. The next step, to 1.90, compares 1 with 1 and does not.
        return std::floor(now - exit + kTimeSlack) > std::floor(before - exit + kTimeSlack);
    }
    // Once reached this stays true while time runs forward, so a condition that becomes true later
    // can still start the transition.
    return now >= exit - kTimeSlack;
}

void Animator::CheckTransitions() {
    const AnimationController& c = *readyFor_;
    auto tryTransition = [&](int index) {
        const AnimatorTransition& t = c.Transitions()[index];
        // An any-state transition stays eligible after it was taken; without this test it would
        // restart its own destination while its conditions hold.
        if (t.fromIndex < 0 && !t.canTransitionToSelf && t.toIndex == current_.state) return false;
        // With neither a condition nor an exit time the transition would hold on every evaluation,
        // so it is never taken.
        if (t.conditions.empty() && !t.hasExitTime) return false;
        if (t.hasExitTime && !ExitTimeReached(t)) return false;
        if (!ConditionsHold(index)) return false;
        // Triggers are consumed only after every test passed, so a failed transition leaves them
        // set. This comes before StartTransition, whose event handler may set the same trigger
        // anew. ConditionsHold has already ruled out an index of -1.
        for (size_t i = 0; i < t.conditions.size(); ++i) {
            int p = conditionParameters_[index][i];
            if (c.Parameters()[p].type == AnimatorParameterType::Trigger) values_[p].boolValue = false;
        }
        StartTransition(t.toIndex, t.duration, t.offset);
        return true;
    };
    for (int index : c.AnyStateTransitions()) {
        // At most one transition is taken per check, so a chain of instant transitions needs one
        // evaluation for each link.
        if (tryTransition(index)) return;
    }
    if (current_.state < 0) return;
    for (int index : c.TransitionsFrom(current_.state)) {
        if (tryTransition(index)) return;
    }
}

void Animator::StartTransition(int destination, float duration, float offset) {
    ++generation_;
    // An instant change replaces current_ directly. skipAdvance_ is left alone: when called from
    // CheckTransitions, the new state's start is written in this same evaluation and the next one
    // may advance.
    if (duration <= 0) {
        fading_ = false;
        Enter(current_, destination, offset);
    } else {
        Enter(next_, destination, offset);
        fading_ = true;
        fadeElapsed_ = 0;
        fadeDuration_ = duration;
        fadePose_.Invalidate();
    }
    // Raised last, since a handler may change the state again. The name comes from destination
    // because current_ is still the source during a fade.
    OnStateEntered.Raise(readyFor_->States()[destination].name);
}

// The destination keeps the time it reached while fading, so playback goes on without a jump. No
// event is raised here; it went out when the fade began.
void Animator::FinishFade() {
    current_ = next_;
    next_ = Playback{};
    fading_ = false;
    ++generation_;
}

void Animator::Evaluate(float seconds) {
    if (!EnsureReady() || current_.state < 0) return;
    float step = skipAdvance_ ? 0.0f : seconds * speed;
    skipAdvance_ = false;
    const uint64_t generation = generation_;
    if (!Advance(current_, step, generation)) {
        // A changed generation on a living object means a handler put another state in place, and
        // its pose is written at once without advancing. Otherwise the object was switched off or
        // destroyed, and nothing is written.
        if (IsAlive() && generation_ != generation) WritePose();
        return;
    }
    if (fading_) {
        if (!Advance(next_, step, generation)) {
            if (IsAlive() && generation_ != generation) WritePose();
            return;
        }
        // The absolute value lets a fade progress under a negative speed. With a speed of 2 and
        // frames of 0.1 s, a fade of 0.4 s ends after two frames; a speed of 0 holds it.
        fadeElapsed_ += std::fabs(step);
        if (fadeElapsed_ >= fadeDuration_) FinishFade();
    }
    // Transitions wait while a fade runs, those from any state included. A fade that ended just
    // above lets the destination's transitions be tried in the same evaluation.
    if (!fading_) CheckTransitions();
    // A handler of OnStateEntered may have destroyed the object, so this is asked again.
    if (IsAlive()) WritePose();
}

void Animator::WritePose() {
    ClipBinding* from = BindingFor(current_.state);
    ClipBinding* to = fading_ ? BindingFor(next_.state) : nullptr;
    writer_.Begin();
    if (!fading_) {
        if (from) from->Apply(SampleTime(current_), writer_);
    } else {
        // 0.1 s into a fade of 0.4 s gives a weight of 0.25 for the destination. Either binding
        // may be null when its state has no clip.
        float weight = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f;
        fadePose_.Write(from, SampleTime(current_), to, SampleTime(next_), weight, writer_);
    }
    writer_.End();
}

}  // namespace engine
