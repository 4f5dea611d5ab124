#pragma once
// AnimationModule: evaluates the world's animators and clip players once per frame, in phase 6
// (after the frame's routines, before OnAfterFrame), in the order they were activated. Without
// this module in the world nothing animates.

#include <vector>

#include "engine/core/active_list.h"
#include "engine/core/ref.h"
#include "engine/loop/world_module.h"

namespace engine {

class Animator;
class ClipPlayer;

class AnimationModule : public WorldModule {
public:
    void OnAnimate(World& world, float frameSeconds) override;

    /// The active animators and clip players of a world (kept in its Statics, so they are
    /// known whether or not the module was added yet).
    struct Active {
        ActiveList<Animator> animators;
        ActiveList<ClipPlayer> players;
    };
    static void Track(Animator& animator);
    static void Untrack(Animator& animator);
    static void Track(ClipPlayer& player);
    static void Untrack(ClipPlayer& player);

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
};

}  // namespace engine
