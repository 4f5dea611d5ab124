#include "engine/animation/animation_module.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

template <class T>
void Add(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& existing : list) {
        if (existing.Get() == &item) return;
    }
    list.emplace_back(&item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return r.Unchecked() == &item || !r; });
}

AnimationModule::Active* ActiveOf(World* world) {
    return world ? &world->Statics<AnimationModule::Active>() : nullptr;
}

float StepFor(AnimationUpdateMode mode, const World& world, float frameSeconds) {
    return mode == AnimationUpdateMode::RealTime ? world.GetClock().realFrameTime : frameSeconds;
}

}  // namespace

void AnimationModule::Track(Animator& animator) {
    if (auto* active = ActiveOf(animator.GetWorld())) Add(active->animators, animator);
}
void AnimationModule::Untrack(Animator& animator) {
    if (auto* active = ActiveOf(animator.GetWorld())) Remove(active->animators, animator);
}
void AnimationModule::Track(ClipPlayer& player) {
    if (auto* active = ActiveOf(player.GetWorld())) Add(active->players, player);
}
void AnimationModule::Untrack(ClipPlayer& player) {
    if (auto* active = ActiveOf(player.GetWorld())) Remove(active->players, player);
}

void AnimationModule::OnAnimate(World& world, float frameSeconds) {
    // Work on copies: an event handler may activate, deactivate or destroy animated objects.
    Active& active = world.Statics<Active>();
    animators_ = active.animators;
    players_ = active.players;
    for (const Ref<Animator>& ref : animators_) {
        Animator* animator = ref.Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Evaluate(StepFor(animator->updateMode, world, frameSeconds));
    }
    for (const Ref<ClipPlayer>& ref : players_) {
        ClipPlayer* player = ref.Get();
        if (!player || !player->IsActiveAndEnabled()) continue;
        player->Evaluate(StepFor(player->updateMode, world, frameSeconds));
    }
}

}  // namespace engine
