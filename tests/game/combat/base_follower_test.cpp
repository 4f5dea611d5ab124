/*
 * Checks how a follower moves and turns towards its target under its follow modes, calculation
 * modes and update types, and how a drag turns it in Free mode. Spawn fills in a follower's fields
 * before it joins the scene, then the tests step frames and compare the pose with values worked
 * out by hand. A follower takes its start offset and radius during its first frame, so tests that
 * depend on them run a frame before they change the target. The drag tests use a world with
 * scripted input, the others a plain one.
 */
#include "game/combat/base_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/game_test_world.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Quat;
using engine::Vec3;

float AngleBetween(Quat a, Quat b) {
    return engine::Angle(a, b);
}

// Builds a follower whose fields are set before its creation step runs, as a loaded scene does.
BaseFollower& Spawn(engine::Scene& scene, Vec3 position, engine::Transform* target,
                    const std::function<void(BaseFollower&)>& configure = {}) {
    // The object is built outside the scene and attached last, so that `configure` runs before the
    // follower's set-up reads the fields. The scene then owns the object, and the returned
    // reference is good for as long as the object lives there.
    auto object = engine::SceneObject::Create("Follower");
    object->GetTransform().SetPosition(position);
    auto& follower = object->Add<BaseFollower>();
    follower.target = target;
    if (configure) configure(follower);
    scene.Attach(std::move(object));
    return follower;
}

engine::Transform& Point(engine::Scene& scene, const char* name, Vec3 position,
                         Quat rotation = engine::kIdentity) {
    engine::Transform& t = scene.CreateObject(name).GetTransform();
    t.SetPose(position, rotation);
    return t;
}

class BaseFollowerTest : public ::testing::Test {
protected:
    // The world has to be declared before the two points, since members are initialised in order
    // and the points are created in its scene.
    TestWorld tw;
    engine::Transform& a = Point(tw.Scene(), "A", {0, 0, 0});
    engine::Transform& b = Point(tw.Scene(), "B", {10, 0, 0});
};

TEST_F(BaseFollowerTest, TargetChangeKeepsTheOffsetOnlyWithUseOffsetStart) {
    for (bool useOffsetStart : {true, false}) {
        SCOPED_TRACE(useOffsetStart);
        BaseFollower& f = Spawn(tw.Scene(), {0, 0, -5}, &a, [&](BaseFollower& f) {
            f.useOffsetStart = useOffsetStart;
            f.speedPosition = 5;
        });
        if (useOffsetStart) {
            tw.Frames(2);
            EXPECT_EQ(f.GetTransform().Position(), (Vec3{0, 0, -5}));
        }
        f.SetTarget(&b, false);
        tw.Frames(180);
        // With useOffsetStart the offset is taken anew from B as (-10, 0, -5), so the follower
        // stays where it is. Had it kept the old offset from A, it would end at (10, 0, -5).
        // Without the option it closes in on B itself.
        const Vec3 expected = useOffsetStart ? Vec3{0, 0, -5} : b.Position();
        EXPECT_NEAR(engine::Distance(f.GetTransform().Position(), expected), 0.0f, 0.01f);
        engine::DestroyNow(f.Owner());
    }
}

TEST_F(BaseFollowerTest, InstantMoveLandsOnTheTargetAndTakesNoOffset) {
    b.SetRotation(engine::Euler(0, 45, 0));
    BaseFollower& f = Spawn(tw.Scene(), {0, 0, -5}, &a);
    tw.Frames(1);
    f.SetTarget(&b, true);
    // Read before another frame runs: the instant move is done inside SetTarget.
    EXPECT_EQ(f.GetTransform().Position(), b.Position());
    EXPECT_LT(AngleBetween(f.GetTransform().Rotation(), b.Rotation()), 1e-3f);
    tw.Frames(1);
    EXPECT_EQ(f.OffsetPosition(), (Vec3{0, 0, 0}));
    // Moving the target shows that the zero offset is in use. The follower must come to B itself
    // and not to a point 5 units behind it.
    b.SetPosition({10, 4, 0});
    tw.Frames(240);
    EXPECT_NEAR(engine::Distance(f.GetTransform().Position(), b.Position()), 0.0f, 0.01f);
}

TEST_F(BaseFollowerTest, NegativeSpeedsActAsTheirAbsoluteValue) {
    a.SetRotation(engine::Euler(0, 90, 0));
    // Returns a set-up step that gives both speeds the same sign, so the two followers differ in
    // nothing else.
    auto configure = [](float sign) {
        return [sign](BaseFollower& f) {
            f.useOffsetStart = false;
            f.speedPosition = 3 * sign;
            f.speedRotation = 3 * sign;
        };
    };
    BaseFollower& positive = Spawn(tw.Scene(), {0, 0, -5}, &a, configure(1));
    BaseFollower& negative = Spawn(tw.Scene(), {0, 0, -5}, &a, configure(-1));
    tw.Frames(10);
    EXPECT_EQ(positive.GetTransform().Position(), negative.GetTransform().Position());
    EXPECT_EQ(positive.GetTransform().Rotation(), negative.GetTransform().Rotation());
    // Without this, the equalities above would also hold for two followers that never turned.
    EXPECT_GT(AngleBetween(positive.GetTransform().Rotation(), engine::kIdentity), 1.0f);
}

TEST_F(BaseFollowerTest, NegativeRotationSpeedReversesTheOrbit) {
    // Both calculation modes are rigid, so the orbit is followed exactly, with no smoothing to
    // allow for in the expected position.
    auto orbit = [](float speed) {
        return [speed](BaseFollower& f) {
            f.followMode = FollowMode::RotateAround;
            f.followAxesRotation = Axes::Y;
            f.speedRotation = speed;
            f.calculationModePosition = CalculationMode::RigidMount;
            f.calculationModeRotation = CalculationMode::RigidMount;
        };
    };
    BaseFollower& forward = Spawn(tw.Scene(), {0, 0, -5}, &a, orbit(10));
    BaseFollower& backward = Spawn(tw.Scene(), {0, 0, -5}, &a, orbit(-10));
    tw.Frames(1);
    EXPECT_FLOAT_EQ(forward.radius, 5.0f);
    const Vec3 p = forward.GetTransform().Position();
    const Vec3 q = backward.GetTransform().Position();
    // The speed acts here as degrees per step, so one frame turns the start point (0, 0, -5) by 10
    // degrees to x = -5 * sin(10°), about -0.87. The opposite speed mirrors x and leaves z the
    // same.
    EXPECT_NEAR(p.x, -5 * std::sin(10 * engine::kDeg2Rad), 1e-4f);
    EXPECT_NEAR(q.x, -p.x, 1e-4f);
    EXPECT_NEAR(q.z, p.z, 1e-4f);
    // The orbiter looks at the target.
    const Vec3 toTarget = engine::Normalized(a.Position() - p);
    EXPECT_NEAR(engine::Dot(forward.GetTransform().Forward(), toTarget), 1.0f, 1e-4f);
    tw.Frames(8);
    // After nine frames the distance is still the radius, so the orbit does not drift inwards or
    // outwards.
    EXPECT_NEAR(engine::Distance(forward.GetTransform().Position(), a.Position()), 5.0f, 1e-3f);
}

TEST_F(BaseFollowerTest, OrbitRadiusIsTakenOnceAndZeroLeavesTheRotationAlone) {
    // The target is tilted so that a follower which copied its rotation, or turned to face it,
    // would be seen to change.
    a.SetRotation(engine::Euler(30, 60, 0));
    BaseFollower& still = Spawn(tw.Scene(), {0, 0, -5}, &a, [](BaseFollower& f) {
        f.followMode = FollowMode::RotateAround;
        f.useOffsetStart = false;
    });
    const Quat start = still.GetTransform().Rotation();
    tw.Frames(30);
    // Exact equality: with no radius the rotation must not be touched at all, not even by a small
    // step.
    EXPECT_EQ(still.GetTransform().Rotation(), start);

    BaseFollower& orbiter =
        Spawn(tw.Scene(), {0, 0, -5}, &a, [](BaseFollower& f) { f.followMode = FollowMode::RotateAround; });
    tw.Frames(1);
    EXPECT_FLOAT_EQ(orbiter.radius, 5.0f);
    // The orbiter is about 5 from the origin, so B is now some 15 or more away from it. A radius
    // taken again on the change of target would not read 5.
    b.SetPosition({20, 0, 0});
    orbiter.SetTarget(&b, false);
    tw.Frames(5);
    EXPECT_FLOAT_EQ(orbiter.radius, 5.0f);
}

TEST_F(BaseFollowerTest, LookAtNeedsAPositiveRadius) {
    for (float radius : {0.0f, 1.0f}) {
        SCOPED_TRACE(radius);
        BaseFollower& f = Spawn(tw.Scene(), {0, 0, -5}, &b, [radius](BaseFollower& f) {
            f.followMode = FollowMode::LookAt;
            f.useOffsetStart = true;
            f.radius = radius;
            f.calculationModeRotation = CalculationMode::RigidMount;
        });
        // Half a turn away is neither of the two expected rotations, so a follower that never
        // turned fails both cases.
        f.GetTransform().SetRotation(engine::Euler(0, 180, 0));
        tw.Frames(2);
        // With a radius the follower faces B from wherever it now stands. Without one it ends at
        // the identity, which is also B's own rotation.
        const Quat expected =
            radius > 0 ? engine::LookRotation(b.Position() - f.GetTransform().Position()) : engine::kIdentity;
        EXPECT_LT(AngleBetween(f.GetTransform().Rotation(), expected), 0.01f);
        engine::DestroyNow(f.Owner());
    }
}

TEST_F(BaseFollowerTest, AnEmptyTargetMeansTheFollowerStaysPut) {
    BaseFollower& f = Spawn(tw.Scene(), {3, 4, 5}, nullptr);
    f.GetTransform().SetRotation(engine::Euler(10, 20, 0));
    // Read back from the transform, so the later comparison does not depend on how the Euler
    // angles were converted.
    const Quat rotation = f.GetTransform().Rotation();
    tw.Frames(20);
    EXPECT_EQ(f.GetTransform().Position(), (Vec3{3, 4, 5}));
    EXPECT_LT(AngleBetween(f.GetTransform().Rotation(), rotation), 0.01f);
    // A target that goes away leaves it where it is too.
    f.SetTarget(&b, false);
    // Dropping the offset lets the follower travel towards B, so there is a movement under way for
    // the loss of the target to stop.
    f.useOffsetStart = false;
    tw.Frames(3);
    const Vec3 reached = f.GetTransform().Position();
    // This destroys the fixture's point while the follower still has it as its target. The
    // reference b must not be used after this line.
    engine::DestroyNow(b.Owner());
    tw.Frames(5);
    EXPECT_EQ(f.GetTransform().Position(), reached);
}

TEST_F(BaseFollowerTest, EachUpdateTypeStepsWithItsOwnStepLength) {
    // MoveTowards advances a fixed distance per step; Lerp covers step length × speed of the rest.
    struct Case {
        UpdateType updateType;
        CalculationMode mode;
    };
    const Case cases[] = {
        {UpdateType::EveryFrame, CalculationMode::MoveTowards},
        {UpdateType::AfterFrame, CalculationMode::MoveTowards},
        {UpdateType::PhysicsStep, CalculationMode::MoveTowards},
        {UpdateType::EveryFrame, CalculationMode::Lerp},
        {UpdateType::AfterFrame, CalculationMode::Lerp},
        {UpdateType::PhysicsStep, CalculationMode::Lerp},
    };
    for (const Case& c : cases) {
        // Packs both enum values into one number for the failure message: the tens give the update
        // type, the units the calculation mode.
        SCOPED_TRACE(static_cast<int>(c.updateType) * 10 + static_cast<int>(c.mode));
        BaseFollower& f = Spawn(tw.Scene(), {0, 0, 0}, &b, [&](BaseFollower& f) {
            f.useOffsetStart = false;
            f.updateType = c.updateType;
            f.calculationModePosition = c.mode;
            // The speed has a different meaning in each mode: 0.05 units for every step in
            // MoveTowards, a rate of 2 per second in Lerp.
            f.speedPosition = c.mode == CalculationMode::MoveTowards ? 0.05f : 2.0f;
        });
        tw.Frames(1);  // the first frame also runs the set-up
        // Measuring from here leaves out whatever the set-up frame did, so its steps need not be
        // known.
        const float startX = f.GetTransform().Position().x;
        const int64_t physicsBefore = tw.Clock().physicsStepNumber;
        tw.Frames(30);
        const bool physics = c.updateType == UpdateType::PhysicsStep;
        // Physics steps do not match frames one to one, so they are counted on the clock. The 30
        // frames make 0.5 s, which is about 25 steps of 0.02 s.
        const int steps = physics ? static_cast<int>(tw.Clock().physicsStepNumber - physicsBefore) : 30;
        const float stepLength = physics ? 0.02f : 1.0f / 60.0f;
        // MoveTowards adds 0.05 a step: 1.5 over 30 frames, or 1.25 over 25 physics steps. Each
        // Lerp step leaves a share of 1 - stepLength * 2 of the way, so 0.967 to the power 30
        // leaves about 36% of the distance to x = 10.
        const float expected =
            c.mode == CalculationMode::MoveTowards
                ? startX + 0.05f * steps
                : 10 - (10 - startX) * std::pow(1 - stepLength * 2, static_cast<float>(steps));
        EXPECT_NEAR(f.GetTransform().Position().x, expected, 1e-3f);
        engine::DestroyNow(f.Owner());
    }
}

// Free mode: the player turns the follower by dragging; a full screen width is 180° of yaw.
class FreeFollowerTest : public ::testing::Test {
protected:
    void CoverScreenWithUi() {
        engine::SceneObject& canvas = gw.Scene().CreateObject("Canvas");
        canvas.Add<engine::Canvas>();
        engine::SceneObject& panel = gw.Scene().CreateObject("Panel", &canvas);
        auto& rect = panel.Add<engine::UiRect>();
        // Anchors at opposite corners and no extra size stretch the image over the whole canvas,
        // so any drag starts over UI.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        panel.Add<engine::Image>();
    }

    // Declared first because the target and the follower below are created in its scene.
    GameTestWorld gw;
    engine::Transform& target = Point(gw.Scene(), "Target", {0, 0, 0});
    BaseFollower& f = Spawn(gw.Scene(), {0, 0, 0}, &target, [](BaseFollower& f) {
        f.followMode = FollowMode::Free;
        f.calculationModeRotation = CalculationMode::RigidMount;
    });
};

TEST_F(FreeFollowerTest, DragTurnsByTheScreenShareAndLetsGoOnRelease) {
    struct Case {
        bool useTouch;
        engine::Vec2 from, to;
        Vec3 euler;
    };
    // Moving 270 to the right is half the width and gives a yaw of 90. Moving 240 up gives a pitch
    // of -45, read back as 315, and the last row's 135 to the left, a quarter of the width, gives
    // a yaw of -45, also 315.
    const Case cases[] = {
        {false, {100, 300}, {370, 300}, {0, 90, 0}},  // half the width to the right
        {true, {100, 300}, {370, 300}, {0, 90, 0}},
        {false, {270, 200}, {270, 440}, {315, 0, 0}},  // a quarter of the height up: pitch up
        {true, {400, 700}, {265, 700}, {0, 315, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useTouch);
        gw.Input().Drag(c.from, c.to, 3, c.useTouch);
        gw.Frames(4);  // the press and three moves; still held
        EXPECT_TRUE(f.isManualRotate);
        const Vec3 euler = f.GetTransform().EulerAngles();
        EXPECT_NEAR(euler.x, c.euler.x, 0.01f);
        EXPECT_NEAR(euler.y, c.euler.y, 0.01f);
        // A roll of a full turn is the same as none, so 360 is folded to 0 before the comparison.
        EXPECT_NEAR(std::fmod(euler.z, 360.0f), 0.0f, 0.01f);
        gw.Frames(1);  // release
        EXPECT_FALSE(f.isManualRotate);
        // The rigid mount puts the follower back on its target's rotation in the frame of the
        // release, so the next case starts from zero again.
        EXPECT_LT(AngleBetween(f.GetTransform().Rotation(), target.Rotation()), 0.01f);
    }
}

TEST_F(FreeFollowerTest, DragStartingOverUiDoesNotTurnAndEasesBack) {
    CoverScreenWithUi();
    // The fixture's rigid mount would snap back in a single frame. Lerp spreads the return over
    // many, so each one can be compared with the last.
    f.calculationModeRotation = CalculationMode::Lerp;
    f.speedRotation = 5;
    // Starts 60 degrees off the target, so there is a turn to ease back from.
    f.GetTransform().SetRotation(engine::Euler(0, 60, 0));
    gw.Frames(1);
    float before = AngleBetween(f.GetTransform().Rotation(), target.Rotation());
    gw.Input().Drag({100, 300}, {500, 300}, 6);
    // The seven frames are the press and six moves. A drag of 400 would turn the follower by some
    // 133 degrees if it counted, but the angle to the target has to shrink in every frame.
    for (int i = 0; i < 7; ++i) {
        gw.Frames(1);
        const float now = AngleBetween(f.GetTransform().Rotation(), target.Rotation());
        EXPECT_LT(now, before);
        before = now;
    }
    // The flag tells that the pointer is held, not that the follower is being turned: it is set
    // here although the drag began over UI, and it clears on release.
    EXPECT_TRUE(f.isManualRotate);
    gw.Frames(1);
    EXPECT_FALSE(f.isManualRotate);
}

}  // namespace
}  // namespace sniper::testing
