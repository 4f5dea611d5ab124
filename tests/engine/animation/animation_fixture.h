#pragma once
// Shared set-up of the animation tests: a headless world with the animation module, a
// component with animatable fields, and small clip and controller builders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/data/component_registry.h"
#include "tests/support/test_world.h"

namespace sniper::testing {

/// Stands in for a UI image: a float and a colour that clips fade.
class Fader : public engine::Behaviour {
public:
    float fillAmount = 0;
    engine::Color color = engine::Color::White;
    void Reflect(engine::Fields& f) override {
        f("fillAmount", fillAmount);
        f("color", color);
    }
};

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        engine::ComponentRegistry::Global().Add<Fader>("Test.Fader");
        tw.World().AddModule<engine::AnimationModule>();
    }

    /// A clip whose curves are straight lines from (0, from) to (length, to).
    static std::shared_ptr<engine::AnimationClip> Clip(std::string name, float length, bool loop = false) {
        return std::make_shared<engine::AnimationClip>(std::move(name), length, loop);
    }
    static void Line(engine::AnimationClip& clip, std::string path, std::string property, float from,
                     float to, std::string component = "") {
        ASSERT_TRUE(clip.AddCurve(std::move(path), property,
                                  engine::Curve::Linear(0, from, clip.Length(), to), std::move(component)));
    }
    static engine::AnimatorState State(std::string name,
                                       std::shared_ptr<engine::AnimationClip> clip = nullptr) {
        engine::AnimatorState state;
        state.name = std::move(name);
        state.clip = engine::AssetRef<engine::AnimationClip>(std::move(clip));
        return state;
    }
    static engine::AnimatorTransition When(std::string from, std::string to, std::string parameter,
                                           engine::ConditionMode mode = engine::ConditionMode::If) {
        engine::AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions.push_back({std::move(parameter), mode, 0});
        return t;
    }
    static engine::AnimatorTransition AtEnd(std::string from, std::string to) {
        engine::AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.hasExitTime = true;
        t.exitTime = 1;
        return t;
    }

    /// An active object with an Animator running `controller`.
    engine::Animator& AnimatedObject(std::shared_ptr<engine::AnimationController> controller,
                                     std::string name = "Animated") {
        engine::SceneObject& object = tw.Scene().CreateObject(std::move(name));
        auto& animator = object.Add<engine::Animator>();
        animator.controller = engine::AssetRef<engine::AnimationController>(std::move(controller));
        return animator;
    }

    TestWorld tw;
};

}  // namespace sniper::testing
