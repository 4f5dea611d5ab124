/*
 * Builds the state graph by resolving state names to indices as transitions are added, so states
 * must be added before the transitions that name them. Each transition is stored once, and its
 * index goes either into the list of its source state or into the shared any-state list. States
 * are only ever appended, which keeps stored indices valid.
 */
#include "engine/animation/animation_controller.h"

#include "engine/core/fields.h"

namespace engine {

void AnimatorParameter::Reflect(Fields& f) {
    f("name", name);
    f("type", type);
}

void AnimatorCondition::Reflect(Fields& f) {
    f("parameter", parameter);
    f("mode", mode);
    f("value", threshold);
}

void AnimatorState::Reflect(Fields& f) {
    f("name", name);
    f("clip", clip);
    f("speed", speed);
    f("speedParameter", speedParameter);
}

void AnimatorTransition::Reflect(Fields& f) {
    f("from", from);
    f("to", to);
    f("conditions", conditions);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
    f("duration", duration);
    f("offset", offset);
    f("canTransitionToSelf", canTransitionToSelf);
}

void AnimationController::AddParameter(AnimatorParameter parameter) {
    int existing = FindParameter(parameter.name);
    // A repeated name replaces the parameter in its slot, so the indices of all parameters stay
    // the same.
    if (existing >= 0) {
        parameters_[existing] = std::move(parameter);
    } else {
        parameters_.push_back(std::move(parameter));
    }
}

int AnimationController::AddState(AnimatorState state) {
    states_.push_back(std::move(state));
    // Keeps `outgoing_` the same length as `states_`, since both are indexed by state.
    outgoing_.emplace_back();
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size() - 1);
}

bool AnimationController::AddTransition(AnimatorTransition transition) {
    const bool fromAny = transition.from == AnimatorTransition::kAnyState;
    int from = fromAny ? -1 : FindState(transition.from);
    int to = FindState(transition.to);
    // -1 is a valid source only for any state, so the two cases are told apart before anything is
    // stored.
    if ((!fromAny && from < 0) || to < 0) return false;
    transition.fromIndex = from;
    transition.toIndex = to;
    int index = static_cast<int>(transitions_.size());
    transitions_.push_back(std::move(transition));
    if (fromAny) {
        anyState_.push_back(index);
    } else {
        outgoing_[from].push_back(index);
    }
    return true;
}

bool AnimationController::SetDefaultState(std::string_view name) {
    int state = FindState(name);
    // An unknown name leaves the earlier default in place.
    if (state < 0) return false;
    defaultState_ = state;
    return true;
}

int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        // The first match wins, so a later state with a duplicate name can be reached by index but
        // not by name.
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimationController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
