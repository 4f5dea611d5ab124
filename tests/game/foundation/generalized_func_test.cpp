/*
 * Drives the coroutine helpers of GeneralizedFunc in a test world and checks how far a step moves
 * a value, when the `after` callback fires and whether the routine is still running. Static
 * starters such as MoveToCoroutine hand back a handle at once, while ColorTo, MoveTowardsTo and
 * WaitCoroutineAndDo yield a routine that runs through `host.StartRoutine`. A first step is taken
 * inside the starting call, so where steps are counted, the expected value holds one more than the
 * frames that follow. Some helpers advance with the frame and others with the physics step, which
 * is why a few tests read the clock's own counters.
 */
#include "game/foundation/generalized_func.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer_3d.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Space;
using engine::Vec3;

class GeneralizedFuncTest : public ::testing::Test {
protected:
    // Asks the world's routine scheduler, so a routine that finished and one that was stopped both
    // read as false.
    bool Running(engine::RoutineHandle handle) { return tw.World().Routines().IsRunning(handle); }
    engine::Transform& Make(const char* name, Vec3 position) {
        engine::Transform& t = tw.Scene().CreateObject(name).GetTransform();
        t.SetPosition(position);
        return t;
    }

    TestWorld tw;
    // `tw` has to stay declared above this member, because the initializer already uses its scene.
    // The static starters take no host argument, yet they depend on this component: the last test
    // destroys it and they stop working.
    GeneralizedFunc& host = tw.Scene().CreateObject("Host").Add<GeneralizedFunc>();
};

TEST_F(GeneralizedFuncTest, NoAxesMeansReachedSoAfterRunsInsideTheCall) {
    engine::Transform& moved = Make("Moved", {1, 2, 3});
    int after = 0;
    const engine::RoutineHandle handle = GeneralizedFunc::MoveToCoroutine(
        &moved, Vec3{50, 50, 50}, [&] { ++after; }, 5, Space::World, Axes::None);
    EXPECT_EQ(after, 1);
    // A routine that finishes inside the starting call still returns a handle, which already reads
    // as not running.
    EXPECT_FALSE(Running(handle));
    EXPECT_EQ(moved.Position(), (Vec3{1, 2, 3}));
}

TEST_F(GeneralizedFuncTest, MoveToStepsTheSelectedAxisByThePhysicsStep) {
    engine::Transform& moved = Make("Moved", {5, 0, 5});
    int after = 0;
    const engine::RoutineHandle handle = GeneralizedFunc::MoveToCoroutine(
        &moved, Vec3{0, 10, 0}, [&] { ++after; }, 10, Space::World, Axes::Y);
    // The first step runs in the call with clamp01(0.02 × 10) of the way, not the frame time.
    EXPECT_FLOAT_EQ(moved.Position().y, 2.0f);
    // Each step leaves four fifths of the rest, so y goes 2, 3.6, 4.88 and so on. The gap 10 ×
    // 0.8^n falls below 0.01 at n = 31, and two seconds hold about 100 physics steps.
    tw.Frames(120);
    EXPECT_FALSE(Running(handle));
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(moved.Position().y, 10.0f, 0.01f);
    // The goal has 0 on x and z, so a step that touched the unselected axes would pull these away
    // from 5. They are compared exactly.
    EXPECT_EQ(moved.Position().x, 5.0f);
    EXPECT_EQ(moved.Position().z, 5.0f);
}

TEST_F(GeneralizedFuncTest, MoveToFollowsAMovingTargetPlusOffset) {
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    engine::Transform& target = Make("Target", {10, 0, 0});
    int after = 0;
    GeneralizedFunc::MoveToCoroutine(
        &moved, &target, Vec3{0, 1, 0}, [&] { ++after; }, 20);
    tw.Frames(3);
    // The target jumps while the object is still on its way, which shows that the goal is read
    // again as the routine runs. A goal copied at the start would end at (10, 1, 0) instead of
    // (-10, 1, 5).
    target.SetPosition({-10, 0, 5});
    tw.Frames(200);
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(engine::Distance(moved.Position(), Vec3{-10, 1, 5}), 0.0f, 0.02f);
}

TEST_F(GeneralizedFuncTest, MoveToInSelfSpaceUsesLocalPositions) {
    engine::Transform& parent = Make("Parent", {100, 0, 0});
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    moved.SetParent(&parent, false);
    int after = 0;
    // Speed 50 with the 0.02 step gives clamp01(1.0), the whole way in one step. The goal is local
    // to the parent at x 100; taken as a world position it would have dragged x to 0.
    GeneralizedFunc::MoveToCoroutine(
        &moved, Vec3{0, 0, 4}, [&] { ++after; }, 50, Space::Self);
    tw.Frames(60);
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(moved.LocalPosition().z, 4.0f, 0.005f);
    EXPECT_NEAR(moved.Position().x, 100.0f, 1e-4f);
}

TEST_F(GeneralizedFuncTest, MoveTowardsMovesAFixedDistancePerFrame) {
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    int after = 0;
    GeneralizedFunc::MoveTowardsToCoroutine(
        &moved, Vec3{0, 0, 2}, [&] { ++after; }, 0.5f);
    // The step inside the call gives 0.5 and the next two frames bring 1.0 and 1.5, with no frame
    // time in the sum.
    EXPECT_FLOAT_EQ(moved.Position().z, 0.5f);
    tw.Frames(2);
    EXPECT_FLOAT_EQ(moved.Position().z, 1.5f);
    tw.Frames(2);
    // The fourth step reaches 2.0, and the spare frame after it neither overshoots to 2.5 nor
    // calls `after` again.
    EXPECT_EQ(moved.Position().z, 2.0f);
    EXPECT_EQ(after, 1);
}

TEST_F(GeneralizedFuncTest, MoveTowardsATargetThatIsDestroyed) {
    // World space: a vanished target ends the routine with `after`; self space idles instead.
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    engine::Transform& worldTarget = Make("WorldTarget", {0, 0, 100});
    engine::Transform& selfTarget = Make("SelfTarget", {0, 0, 100});
    int worldAfter = 0, selfAfter = 0;
    const auto world = GeneralizedFunc::MoveTowardsToCoroutine(
        &moved, &worldTarget, Vec3{0.0f}, [&] { ++worldAfter; }, 1, 0.1f, Space::World);
    const auto self = GeneralizedFunc::MoveTowardsToCoroutine(
        &moved, &selfTarget, Vec3{0.0f}, [&] { ++selfAfter; }, 1, 0.1f, Space::Self);
    tw.Frames(2);
    const float z = moved.Position().z;
    EXPECT_GT(z, 0.0f);
    engine::Destroy(worldTarget.Owner());
    engine::Destroy(selfTarget.Owner());
    tw.Frames(3);
    EXPECT_EQ(worldAfter, 1);
    EXPECT_FALSE(Running(world));
    EXPECT_EQ(selfAfter, 0);
    EXPECT_TRUE(Running(self));
    // Only 0.04 is gained over three frames, so once the targets are gone neither routine moves
    // the object, though the self-space one is still running.
    EXPECT_FLOAT_EQ(moved.Position().z, z + 2 * 0.02f);  // frames until the destruction took effect
}

TEST_F(GeneralizedFuncTest, FloatToCallsBackUntilCloseThenWithTheGoal) {
    std::vector<float> tiny;
    // A gap of 0.01 already counts as close, so no blended value comes first and the callback gets
    // just the goal, before the call returns.
    GeneralizedFunc::FloatToCoroutine([&](float v) { tiny.push_back(v); }, 0, 0.01f, 3);
    EXPECT_EQ(tiny, (std::vector<float>{0.01f}));

    std::vector<float> values;
    const auto handle = GeneralizedFunc::FloatToCoroutine([&](float v) { values.push_back(v); }, 0, 1, 6);
    tw.Frames(200);
    EXPECT_FALSE(Running(handle));
    // Guards the `size() - 2` index below, which would wrap around on a shorter list.
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.back(), 1.0f);
    // Stops before the last value, because that one is the goal itself, sent after the blending
    // ends. The check after the loop limits that final jump to 0.02.
    for (size_t i = 1; i + 1 < values.size(); ++i)
        EXPECT_LE(values[i - 1], values[i]);
    EXPECT_GE(values[values.size() - 2], 0.98f);
}

TEST_F(GeneralizedFuncTest, ImageColourMovesAFixedShareOfTheRestEachFrameForever) {
    auto& image = tw.Scene().CreateObject("Overlay").Add<engine::Image>();
    image.color = engine::Color{0, 0, 0, 0};
    tw.Frames(1);  // a frame time to blend with
    const auto handle = host.StartRoutine(GeneralizedFunc::ColorTo(&image, engine::Color::White, 7));
    // Read after the start, so the step taken there is already included. From here the gap to
    // alpha 1 shrinks by 1 − 7/60 ≈ 0.883 per frame, and checking the ratio makes the result
    // independent of the steps before.
    float remaining = 1.0f - image.color.a;
    for (int i = 0; i < 5; ++i) {
        tw.Frames(1);
        const float now = 1.0f - image.color.a;
        EXPECT_NEAR(now / remaining, 1.0f - 7.0f / 60.0f, 1e-4f);
        remaining = now;
    }
    // After ten seconds the gap is practically zero, yet the routine has no end condition: whoever
    // starts it has to stop it.
    tw.Frames(600);
    EXPECT_TRUE(Running(handle));
}

TEST_F(GeneralizedFuncTest, WorldColoursBlendPerFrameForTextAndPerPhysicsStepForSpritesAndLights) {
    // Each blend closes clamp01(length × 7) of the rest per tick, the tick being a frame for text
    // and a physics step for sprites and lights, and never ends. A started routine takes its
    // first tick at once.
    engine::SceneObject& object = tw.Scene().CreateObject("Coin");
    auto& text = object.Add<engine::TextRenderer3D>();
    auto& sprite = object.Add<engine::SpriteRenderer>();
    auto& light = object.Add<engine::Light>();
    // Black to white makes `1 - r` the share of the way that is left, which can be compared
    // directly with a power of the per-tick factor.
    for (engine::Color* color : {&text.color, &sprite.color, &light.color})
        *color = engine::Color::Black;
    tw.Frames(1);
    const engine::Clock& clock = tw.World().GetClock();
    // Both counters are read before the routines start, and the `+ 1` in the exponents below adds
    // the tick that StartRoutine takes.
    const int64_t frames = clock.frameNumber;
    const int64_t steps = clock.physicsStepNumber;
    const engine::RoutineHandle handles[] = {
        host.StartRoutine(
            GeneralizedFunc::ColorTo(engine::Ref<engine::TextRenderer3D>(&text), engine::Color::White, 7)),
        host.StartRoutine(
            GeneralizedFunc::ColorTo(engine::Ref<engine::SpriteRenderer>(&sprite), engine::Color::White, 7)),
        host.StartRoutine(
            GeneralizedFunc::ColorTo(engine::Ref<engine::Light>(&light), engine::Color::White, 7))};
    tw.Frames(30);
    const double perFrame = 1.0 - clock.frameTime * 7.0;
    const double perStep = 1.0 - clock.physicsStep * 7.0;
    EXPECT_NEAR(1.0f - text.color.r, std::pow(perFrame, static_cast<double>(clock.frameNumber - frames + 1)),
                1e-3);
    // Thirty frames are half a second, about 25 physics steps at 0.86 each, while text takes 31
    // ticks at 0.883. Both leave roughly 0.02, so the counts come from the clock to tell the two
    // rates apart.
    const double stepped = std::pow(perStep, static_cast<double>(clock.physicsStepNumber - steps + 1));
    EXPECT_NEAR(1.0f - sprite.color.r, stepped, 1e-3);
    EXPECT_NEAR(1.0f - light.color.r, stepped, 1e-3);
    tw.Frames(600);
    for (const engine::RoutineHandle& handle : handles)
        EXPECT_TRUE(Running(handle));
}

TEST_F(GeneralizedFuncTest, MaterialColourEndsCloseToTheGoal) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor(engine::Color::Black);
    int after = 0;
    tw.Frames(1);
    const auto handle = GeneralizedFunc::ColorToCoroutine(
        engine::AssetRef<engine::Material>(material), engine::Color::Red, [&] { ++after; }, 10);
    tw.Frames(300);
    EXPECT_FALSE(Running(handle));
    EXPECT_EQ(after, 1);
    // The distance covers all four channels. Up to 0.01 may remain, unlike FloatToCoroutine, which
    // finishes with the goal itself.
    EXPECT_LE(glm::length(material->color().ToVec4() - engine::Color::Red.ToVec4()), 0.01f);
}

TEST_F(GeneralizedFuncTest, RotationsReachTheirGoalOrRunUntilStopped) {
    engine::Transform& turned = Make("Turned", {0, 0, 0});
    int after = 0;
    const engine::Quat goal = engine::Euler(0, 90, 0);
    const auto blend = GeneralizedFunc::RotateToCoroutine(
        &turned, goal, [&] { ++after; }, 0.2f);
    tw.Frames(120);
    EXPECT_FALSE(Running(blend));
    EXPECT_EQ(after, 1);
    // A quaternion and its negative are the same rotation, hence the absolute value. A limit of
    // 0.0002 allows an angle of about 2.3 degrees.
    EXPECT_LT(1.0f - std::fabs(engine::Dot(turned.Rotation(), goal)), 0.0002f);

    // This overload takes a turning rate and no callback, so it has no goal to reach. Stop ends it
    // within the call, before another frame can turn the object.
    const auto spin = GeneralizedFunc::RotateToCoroutine(&turned, Vec3{0, 1, 0}, 2.0f);
    tw.Frames(10);
    EXPECT_TRUE(Running(spin));
    GeneralizedFunc::Stop(spin);
    EXPECT_FALSE(Running(spin));
    const engine::Quat stopped = turned.Rotation();
    tw.Frames(5);
    EXPECT_EQ(turned.Rotation(), stopped);
}

TEST_F(GeneralizedFuncTest, ScaleStepsOncePerPhysicsStep) {
    engine::Transform& scaled = Make("Scaled", {0, 0, 0});
    int after = 0;
    GeneralizedFunc::ScaleToCoroutine(
        &scaled, Vec3{3, 3, 3}, [&] { ++after; }, 5);
    const int64_t steps = tw.Clock().physicsStepNumber;
    tw.Frames(6);
    // Six frames are 0.1 s, about five physics steps. With the one in the call that makes x = 3 −
    // 2 × 0.9^6 ≈ 1.94.
    const int64_t taken = tw.Clock().physicsStepNumber - steps;
    // 1 + 2 × (1 − 0.1)^(steps + the step inside the call)
    EXPECT_NEAR(scaled.LocalScale().x, 3.0f - 2.0f * std::pow(0.9f, static_cast<float>(taken + 1)), 1e-4f);
    tw.Frames(300);
    EXPECT_EQ(after, 1);
}

TEST_F(GeneralizedFuncTest, InverseLerpLandsExactlyAfterItsTime) {
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    int after = 0;
    tw.Frames(1);
    GeneralizedFunc::MoveToInverseLerpCoroutine(
        &moved, Vec3{0, 6, 0}, [&] { ++after; }, 0.5f);
    tw.Seconds(0.25);
    EXPECT_GT(moved.Position().y, 0.5f);
    EXPECT_LT(moved.Position().y, 3.0f);  // accelerating: less than half the way at half the time
    // Now 0.65 s have passed, beyond the 0.5 s asked for. The position is compared exactly because
    // this helper is timed and lands on the goal, where the share-of-the-rest blends only come
    // near it.
    tw.Seconds(0.4);
    EXPECT_EQ(moved.Position(), (Vec3{0, 6, 0}));
    EXPECT_EQ(after, 1);
}

TEST_F(GeneralizedFuncTest, NestedRoutineThenAction) {
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    int done = 0;
    // The inner routine gets a null `after`, so its end shows only through the outer action. Four
    // steps of 0.25 are needed; two frames after the start x is at most 0.75 and the action must
    // not have run.
    host.StartRoutine(GeneralizedFunc::WaitCoroutineAndDo(
        GeneralizedFunc::MoveTowardsTo(&moved, Vec3{1, 0, 0}, nullptr, 0.25f), [&] { ++done; }));
    tw.Frames(2);
    EXPECT_EQ(done, 0);
    tw.Frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(moved.Position().x, 1.0f);
}

TEST_F(GeneralizedFuncTest, SharedRoutinesEndWithTheirHost) {
    engine::Transform& moved = Make("Moved", {0, 0, 0});
    const auto a = GeneralizedFunc::RotateToCoroutine(&moved, Vec3{1, 0, 0}, 1);
    const auto b = GeneralizedFunc::RotateToCoroutine(&moved, Vec3{0, 1, 0}, 1);
    // Both routines end within this call, without a frame in between.
    GeneralizedFunc::StopAllCoroutine();
    EXPECT_FALSE(Running(a));
    EXPECT_FALSE(Running(b));

    const auto c = GeneralizedFunc::RotateToCoroutine(&moved, Vec3{1, 0, 0}, 1);
    engine::Destroy(host.Owner());
    tw.Frames(1);
    EXPECT_FALSE(Running(c));
    // Without a host the starter returns an empty handle, which converts to false, and logs an
    // error with its own name.
    EXPECT_FALSE(GeneralizedFunc::RotateToCoroutine(&moved, Vec3{1, 0, 0}, 1));
    EXPECT_TRUE(tw.Log().Contains("RotateToCoroutine", engine::LogLevel::Error));
}

}  // namespace
}  // namespace sniper::testing
