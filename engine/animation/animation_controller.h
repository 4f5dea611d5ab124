#pragma once
// AnimationController: the state machine an Animator runs — parameters, states that play clips,
// and the transitions between them. It is shared data; each Animator keeps its own parameter
// values and current state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"

namespace engine {

class Fields;

enum class AnimatorParameterType { Bool, Trigger, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// Defaults: bools and triggers use boolValue, ints intValue, floats floatValue.
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;

    /// "name" and "type"; a file's "default" fills the value field that the type uses.
    void Reflect(Fields& f);
};

enum class ConditionMode {
    If,       // bool true, trigger set
    IfNot,    // bool false
    Greater,  // int or float above threshold
    Less,     // below
    Equals,   // int equal (floats: exactly equal)
    NotEquals,
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;

    /// "parameter", "mode" and "value" (the threshold).
    void Reflect(Fields& f);
};

struct AnimatorState {
    std::string name;
    /// May be empty: such a state holds the pose and counts as finished at once (normalised time 1).
    AssetRef<AnimationClip> clip;
    /// Playback speed factor.
    float speed = 1;
    /// Float parameter multiplied into the speed; "" for none.
    std::string speedParameter;
    /// Overrides the clip's own loop flag when set.
    std::optional<bool> loop;

    /// "name", "clip", "speed" and "speedParameter"; a file's "loop" sets `loop`.
    void Reflect(Fields& f);
};

struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "*";

    /// Source state, or kAnyState.
    std::string from;
    std::string to;
    /// All must hold. A transition without conditions needs an exit time.
    std::vector<AnimatorCondition> conditions;
    /// Wait until the source's normalised time reaches exitTime (each loop of a looping state
    /// when exitTime < 1).
    bool hasExitTime = false;
    float exitTime = 1;
    /// Cross-fade length, seconds.
    float duration = 0;
    /// Normalised time at which the destination starts.
    float offset = 0;
    /// Any-state transitions only: may it restart the state that is already playing?
    bool canTransitionToSelf = false;

    /// Filled by AnimationController::AddTransition: state indices, -1 for any state.
    int fromIndex = -1;
    int toIndex = -1;

    /// The fields above the indices, by their names.
    void Reflect(Fields& f);
};

class AnimationController : public Asset {
public:
    void AddParameter(AnimatorParameter parameter);
    /// Adds a state; the first state added is the default unless SetDefaultState names another.
    /// Returns its index.
    int AddState(AnimatorState state);
    /// Adds a transition between states added before; false (nothing added) for an unknown state.
    bool AddTransition(AnimatorTransition transition);
    bool SetDefaultState(std::string_view name);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    /// Transition indices leaving `state`, in the order they were added.
    const std::vector<int>& TransitionsFrom(int state) const { return outgoing_[state]; }
    /// Transition indices from any state, checked before a state's own transitions.
    const std::vector<int>& AnyStateTransitions() const { return anyState_; }

    /// -1 when there is no such state / parameter.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    /// -1 for a controller without states.
    int DefaultState() const { return defaultState_; }

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::vector<int>> outgoing_;
    std::vector<int> anyState_;
    int defaultState_ = -1;
};

}  // namespace engine
