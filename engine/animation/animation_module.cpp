/*
 * Keeps a list of active animators and clip players per world and steps them each frame. Track and
 * Untrack reach the list through the object's own world, and each object carries its list slot in
 * activeSlot_. OnAnimate copies both lists into member vectors, then evaluates the animators
 * before the clip players.
 */
#include "engine/animation/animation_module.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

AnimationModule::Active* ActiveOf(World* world) {
    // An object without a world yields null, which turns Track and Untrack into no-ops.
    return world ? &world->Statics<AnimationModule::Active>() : nullptr;
}

float StepFor(AnimationUpdateMode mode, const World& world, float frameSeconds) {
    return mode == AnimationUpdateMode::RealTime ? world.GetClock().realFrameTime : frameSeconds;
}

}  // namespace

void AnimationModule::Track(Animator& animator) {
    if (auto* active = ActiveOf(animator.GetWorld())) active->animators.Add(animator, animator.activeSlot_);
}
void AnimationModule::Untrack(Animator& animator) {
    if (auto* active = ActiveOf(animator.GetWorld())) active->animators.Remove(animator.activeSlot_);
}
void AnimationModule::Track(ClipPlayer& player) {
    if (auto* active = ActiveOf(player.GetWorld())) active->players.Add(player, player.activeSlot_);
}
void AnimationModule::Untrack(ClipPlayer& player) {
    if (auto* active = ActiveOf(player.GetWorld())) active->players.Remove(player.activeSlot_);
}

void AnimationModule::OnAnimate(World& world, float frameSeconds) {
    // Work on copies: an event handler may activate, deactivate or destroy animated objects.
    Active& active = world.Statics<Active>();
    const auto& animators = active.animators.Items();
    animators_.assign(animators.begin(), animators.end());
    const auto& players = active.players.Items();
    players_.assign(players.begin(), players.end());
    for (const Ref<Animator>& ref : animators_) {
        Animator* animator = ref.Get();
        // An object switched off by an earlier handler is still in the copy, so the test comes
        // right before use. One activated during the pass is not in the copy and is first visited
        // by the next OnAnimate.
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
