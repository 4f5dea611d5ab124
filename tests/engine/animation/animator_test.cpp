/*
 * Checks how an Animator moves through the states of a controller: conditions, triggers, exit
 * times, fades, speeds and resets. Each test builds its controller in code, attaches it to an
 * object, changes parameters and then lets time pass, either through world frames or by calling
 * Evaluate directly. The first evaluation of a state shows its start without advancing it, so
 * tests that measure time spend one evaluation before they count. The expected values rest on
 * world frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "tests/engine/animation/animation_fixture.h"

namespace sniper::testing {
namespace {

using engine::AnimationController;
using engine::ConditionMode;

// One frame of the test world, for tests that call Evaluate themselves instead of running the
// world.
constexpr float kFrame = 1.0f / 60.0f;

// A panel: "IsShow" opens and closes it; each state's clip drives the panel's scale.
std::shared_ptr<AnimationController> PanelController() {
    // "Idle" is added first and is where the panel starts. No transition leads back to it, so
    // after opening, only an explicit Play returns there; "Show" and "Hide" otherwise alternate
    // with the switch.
    auto c = std::make_shared<AnimationController>();
    c->AddParameter({.name = "IsShow", .type = engine::AnimatorParameterType::Bool});
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f);
    // A flat curve at 0. It makes "Idle" write a scale of its own, so a jump to it from a
    // half-closed panel shows up in the transform.
    idle->AddCurve("", "localScale.x", engine::Curve::Linear(0, 0, 1, 0));
    auto show = std::make_shared<engine::AnimationClip>("Show", 0.5f);
    show->AddCurve("", "localScale.x", engine::Curve::Linear(0, 0, 0.5f, 1));
    auto hide = std::make_shared<engine::AnimationClip>("Hide", 0.5f);
    hide->AddCurve("", "localScale.x", engine::Curve::Linear(0, 1, 0.5f, 0));
    c->AddState({.name = "Idle", .clip = idle});
    c->AddState({.name = "Show", .clip = show});
    c->AddState({.name = "Hide", .clip = hide});
    engine::AnimatorTransition open{
        .from = "Idle", .to = "Show", .conditions = {{"IsShow", ConditionMode::If}}};
    engine::AnimatorTransition close{
        .from = "Show", .to = "Hide", .conditions = {{"IsShow", ConditionMode::IfNot}}};
    engine::AnimatorTransition reopen{
        .from = "Hide", .to = "Show", .conditions = {{"IsShow", ConditionMode::If}}};
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns the controller.
    EXPECT_TRUE(c->AddTransition(open));
    EXPECT_TRUE(c->AddTransition(close));
    EXPECT_TRUE(c->AddTransition(reopen));
    return c;
}

TEST_F(AnimationTest, IsShowOpensAndClosesAndPlayIdleJumpsToItsStart) {
    engine::Animator& panel = AnimatedObject(PanelController(), "Panel");
    tw.Frames(1);
    EXPECT_TRUE(panel.IsInState("Idle"));

    panel.SetBool("IsShow", true);
    tw.Frames(1);
    EXPECT_EQ(panel.GetCurrentStateName(), "Show");
    // Twice the length of the clip: a clip that does not loop must hold its last value, a scale of
    // 1, and the state stays since "IsShow" is still on.
    tw.Seconds(1);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f);

    panel.SetBool("IsShow", false);
    // Ten frames are at most 1/6 s, a third of the 0.5 s clip, so the scale is still about two
    // thirds or more when the jump below cuts the closing short.
    tw.Frames(10);
    EXPECT_EQ(panel.GetCurrentStateName(), "Hide");
    EXPECT_GT(panel.GetTransform().LocalScale().x, 0.0f);

    // Closing at once: the switch goes off and the panel jumps to the start of "Idle".
    ASSERT_TRUE(panel.Play("Idle"));
    EXPECT_TRUE(panel.IsInState("Idle"));
    EXPECT_FLOAT_EQ(panel.GetCurrentStateNormalizedTime(), 0.0f);
    tw.Frames(1);
    EXPECT_TRUE(panel.IsInState("Idle"));
    // The frame after Play shows the start of the state and adds no time. It is also the frame
    // that writes the scale of 0.
    EXPECT_FLOAT_EQ(panel.GetCurrentStateNormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 0.0f);

    // Opening again from "Idle" works as the first time.
    panel.SetBool("IsShow", true);
    tw.Frames(1);
    EXPECT_TRUE(panel.IsInState("Show"));
}

// A trigger stays set until a transition uses it. "Shown" lasts 0.2 s and returns by itself, so
// one second is enough for a full round trip, and a trigger left over by mistake would show as an
// extra entry.
TEST_F(AnimationTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    auto c = std::make_shared<AnimationController>();
    c->AddParameter({.name = "Show", .type = engine::AnimatorParameterType::Trigger});
    c->AddState(State("Hidden"));
    c->AddState(State("Shown", Clip("Shown", 0.2f)));
    ASSERT_TRUE(c->AddTransition(When("Hidden", "Shown", "Show")));
    ASSERT_TRUE(c->AddTransition(AtEnd("Shown", "Hidden")));
    engine::Animator& text = AnimatedObject(c, "HitText");
    int shown = 0;
    // Counts entries into "Shown" only; the return to "Hidden" also raises the event but adds 0.
    text.OnStateEntered.Add(&shown, [&shown](const std::string& state) { shown += state == "Shown"; });
    tw.Frames(1);

    text.SetTrigger("Show");
    text.SetTrigger("Show");  // setting twice is still one trigger
    tw.Seconds(1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(text.IsInState("Hidden"));

    // A trigger set while no transition can use it waits until one can.
    text.SetTrigger("Show");
    tw.Frames(1);
    // The panel text is in "Shown" now, whose one transition ignores the trigger. The first
    // trigger has brought the count to 2; this one waits for the return to "Hidden" and brings it
    // to 3.
    text.SetTrigger("Show");
    tw.Seconds(1);
    EXPECT_EQ(shown, 3);

    text.SetTrigger("Show");
    // No frame runs between setting and resetting, so no transition gets to see the trigger.
    text.ResetTrigger("Show");
    tw.Seconds(1);
    EXPECT_EQ(shown, 3);
}

// The exit time is 1, a full clip length. After the first frame, 29 frames reach 29/60 s, which is
// 29/30 of the clip and still too early; the thirtieth reaches 0.5 s and the state changes.
TEST_F(AnimationTest, ExitTimeTransitionHappensWhenTheClipEnds) {
    auto c = std::make_shared<AnimationController>();
    c->AddState(State("Shot", Clip("Shot", 0.5f)));
    c->AddState(State("After"));
    ASSERT_TRUE(c->AddTransition(AtEnd("Shot", "After")));
    engine::Animator& scope = AnimatedObject(c, "Scope");
    tw.Frames(1);  // the first evaluation shows the start of the default state
    EXPECT_FLOAT_EQ(scope.GetCurrentClipLength(), 0.5f);

    tw.Frames(29);  // 29/60 s of the 0.5 s clip
    EXPECT_TRUE(scope.IsInState("Shot"));
    EXPECT_NEAR(scope.GetCurrentStateNormalizedTime(), 29.0f / 30.0f, 1e-5f);
    tw.Frames(1);
    EXPECT_TRUE(scope.IsInState("After"));
}

TEST_F(AnimationTest, NormalisedTimeFollowsStateAndAnimatorSpeed) {
    struct Case {
        float animatorSpeed;
        float stateSpeed;
        const char* speedParameter;
        float parameterValue;
        float expected;  // normalised time after 0.25 s on a 1 s clip
    };
    // The clip lasts 1 s, so normalised time equals the seconds played: 0.25 times the speed.
    // Animator speed 2 gives 0.5, state speed 0.5 gives 0.125, a "Rate" of 3 gives 0.75, and speed
    // 0 stands still.
    const Case cases[] = {
        {1, 1, "", 0, 0.25f},     {2, 1, "", 0, 0.5f}, {1, 0.5f, "", 0, 0.125f},
        {1, 1, "Rate", 3, 0.75f}, {0, 1, "", 0, 0.0f},
    };
    for (const Case& test : cases) {
        auto c = std::make_shared<AnimationController>();
        c->AddParameter({.name = "Rate", .type = engine::AnimatorParameterType::Float, .floatValue = 1});
        engine::AnimatorState state = State("Loop", Clip("Loop", 1.0f, true));
        state.speed = test.stateSpeed;
        state.speedParameter = test.speedParameter;
        c->AddState(state);
        engine::Animator& animator = AnimatedObject(c);
        animator.speed = test.animatorSpeed;
        // Tests for an empty name: rows that use no speed parameter leave "Rate" alone.
        if (*test.speedParameter) animator.SetFloat(test.speedParameter, test.parameterValue);
        // Without this call the 0.25 s step would itself be the one that shows the start, and the
        // time would stay at 0.
        animator.Evaluate(kFrame);  // shows the start
        animator.Evaluate(0.25f);
        EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), test.expected, 1e-5f)
            << "animator speed " << test.animatorSpeed << ", state speed " << test.stateSpeed;
    }
}

// "Dead" is a bool and stays on, so the transition from any state is eligible on every frame, even
// while "Die" is already playing. The flag decides whether it may enter the same state again.
TEST_F(AnimationTest, AnyStateTransitionDoesNotRestartItsOwnStateUnlessAllowed) {
    for (bool toSelf : {false, true}) {
        auto c = std::make_shared<AnimationController>();
        c->AddParameter({.name = "Dead", .type = engine::AnimatorParameterType::Bool});
        c->AddState(State("Walk", Clip("Walk", 1.0f, true)));
        c->AddState(State("Die", Clip("Die", 1.0f)));
        engine::AnimatorTransition die = When("*", "Die", "Dead");
        die.canTransitionToSelf = toSelf;
        ASSERT_TRUE(c->AddTransition(die));
        engine::Animator& robot = AnimatedObject(c);
        int entered = 0;
        robot.OnStateEntered.Add(&entered, [&entered](const std::string&) { ++entered; });
        robot.SetBool("Dead", true);
        tw.Frames(10);
        EXPECT_TRUE(robot.IsInState("Die"));
        // The switch is set before the first frame, which already enters "Die". With re-entry
        // allowed, each of the ten frames enters it again; without it, only the first does.
        EXPECT_EQ(entered, toSelf ? 10 : 1);
    }
}

TEST_F(AnimationTest, NumberConditionsCompareWithTheirThreshold) {
    struct Case {
        ConditionMode mode;
        float threshold;
        int value;
        bool moves;
    };
    // Each mode has a row that passes and one that does not. "Greater" and "Less" are strict: 3 is
    // not greater than 3, and 2 is not less than 2.
    const Case cases[] = {
        {ConditionMode::Greater, 2, 3, true},   {ConditionMode::Greater, 3, 3, false},
        {ConditionMode::Less, 3, 2, true},      {ConditionMode::Less, 2, 2, false},
        {ConditionMode::Equals, 2, 2, true},    {ConditionMode::Equals, 2, 3, false},
        {ConditionMode::NotEquals, 2, 3, true}, {ConditionMode::NotEquals, 2, 2, false},
    };
    for (const Case& test : cases) {
        auto c = std::make_shared<AnimationController>();
        c->AddParameter({.name = "Level", .type = engine::AnimatorParameterType::Int});
        c->AddState(State("A"));
        c->AddState(State("B"));
        ASSERT_TRUE(
            c->AddTransition({.from = "A", .to = "B", .conditions = {{"Level", test.mode, test.threshold}}}));
        engine::Animator& animator = AnimatedObject(c);
        animator.SetInteger("Level", test.value);
        // One evaluation is enough, since conditions are already tested on the first one. Neither
        // state has a clip, so no exit time plays a part.
        animator.Evaluate(kFrame);
        EXPECT_EQ(animator.IsInState("B"), test.moves)
            << "mode " << static_cast<int>(test.mode) << " threshold " << test.threshold << " value "
            << test.value;
    }
}

TEST_F(AnimationTest, CrossFadeBlendsThenArrives) {
    auto c = std::make_shared<AnimationController>();
    auto left = Clip("Left", 1.0f, true);
    // Both clips hold a constant position, 0 and 10, so the blended value depends on the fade's
    // weight alone and not on where either clip has got to.
    Line(*left, "", "localPosition.x", 0, 0);
    auto right = Clip("Right", 1.0f, true);
    Line(*right, "", "localPosition.x", 10, 10);
    c->AddState(State("Left", left));
    c->AddState(State("Right", right));
    engine::Animator& animator = AnimatedObject(c);
    tw.Frames(1);

    ASSERT_TRUE(animator.CrossFade("Right", 0.5f));
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.GetNextStateName(), "Right");
    tw.Frames(15);  // 0.25 s of the 0.5 s fade
    // Until the fade is over the old state remains the current one and the target is the next one.
    // Half way the weights are equal: 0 and 10 give 5.
    EXPECT_TRUE(animator.IsInState("Left"));
    EXPECT_NEAR(animator.GetTransform().LocalPosition().x, 5.0f, 1e-3f);
    // Completes the 30 frames, or 0.5 s, of the fade. The target becomes the current state and the
    // old clip no longer pulls the position.
    tw.Frames(15);
    EXPECT_TRUE(animator.IsInState("Right"));
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().x, 10.0f);
}

// Switching the object off and on resets the animator to its default state and the parameters to
// their defaults, unless keepStateOnDisable is set. Both go together: a kept "Show" with a cleared
// "IsShow" would start closing at once.
TEST_F(AnimationTest, ReactivationStartsOverUnlessStateIsKept) {
    for (bool keep : {false, true}) {
        engine::Animator& panel = AnimatedObject(PanelController());
        panel.keepStateOnDisable = keep;
        panel.SetBool("IsShow", true);
        tw.Frames(2);
        ASSERT_TRUE(panel.IsInState("Show"));
        panel.Owner().SetActive(false);
        panel.Owner().SetActive(true);
        EXPECT_EQ(panel.IsInState("Show"), keep);
        EXPECT_EQ(panel.GetBool("IsShow"), keep);
    }
}

TEST_F(AnimationTest, UnknownNamesWarnOnceAndChangeNothing) {
    engine::Animator& panel = AnimatedObject(PanelController(), "Panel");
    for (int i = 0; i < 3; ++i) {
        panel.SetBool("IsShw", true);
        panel.SetTrigger("IsShow");  // a bool, not a trigger
        EXPECT_FALSE(panel.Play("Opened"));
        tw.Frames(1);
    }
    // Three different mistakes repeated three times give 3 warnings and not 9, because a repeated
    // mistake is not reported again.
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(tw.Log().Contains("IsShw", engine::LogLevel::Warning));
    EXPECT_TRUE(tw.Log().Contains("Opened", engine::LogLevel::Warning));
    // The rejected SetTrigger must not have switched the bool on; otherwise the panel would have
    // moved to "Show".
    EXPECT_TRUE(panel.IsInState("Idle"));
    EXPECT_FALSE(panel.HasParameter("IsShw"));
    EXPECT_TRUE(panel.HasParameter("IsShow"));

    // An animator without a controller accepts the calls, has an empty state name and warns once,
    // which raises the count from 3 to 4.
    engine::Animator& bare = AnimatedObject(nullptr, "Bare");
    bare.SetBool("Walk", true);
    bare.SetBool("Walk", true);
    EXPECT_EQ(bare.GetCurrentStateName(), "");
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning), 4);
}

TEST_F(AnimationTest, UnscaledAnimatorKeepsPlayingWhenGameTimeStops) {
    auto c = std::make_shared<AnimationController>();
    c->AddState(State("Loop", Clip("Loop", 1.0f, true)));
    // Both animators run the same controller object. The different times at the end show that
    // playback position belongs to the animator and not to the controller.
    engine::Animator& scaled = AnimatedObject(c, "Scaled");
    engine::Animator& unscaled = AnimatedObject(c, "Unscaled");
    unscaled.updateMode = engine::AnimationUpdateMode::RealTime;
    tw.Frames(1);
    tw.Clock().timeScale = 0;
    tw.Frames(30);
    EXPECT_FLOAT_EQ(scaled.GetCurrentStateNormalizedTime(), 0.0f);
    // With the time scale at 0, 30 frames still bring 0.5 s of real time, half of the 1 s clip.
    EXPECT_NEAR(unscaled.GetCurrentStateNormalizedTime(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace sniper::testing
