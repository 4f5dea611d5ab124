/*
 * Checks the arrows that point at targets outside the view. The fixture wires a canvas, a
 * container and a hidden template arrow into an ArrowPointer; tests register transforms, hand over
 * the camera and run a frame. Each update either lists a target as on screen and hides its arrow,
 * or shows the arrow pinned to a margin inside the screen edge. No update happens without a
 * camera, so SetCamera has to precede the frames whose results are read.
 */
#include "game/actors/arrow_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

class ArrowPointerTest : public ::testing::Test {
protected:
    // The world, camera and pointer are member initialisers and already exist when this body runs,
    // so it only builds the UI and connects it.
    ArrowPointerTest() {
        engine::SceneObject& canvas = tw.Scene().CreateObject("Canvas");
        canvas.Add<engine::Canvas>();
        engine::SceneObject& container = tw.Scene().CreateObject("Container", &canvas);
        auto& containerRect = container.Add<engine::UiRect>();
        containerRect.SetAnchors({0, 0}, {1, 1});
        containerRect.SetSizeDelta({0, 0});
        engine::SceneObject& arrow = tw.Scene().CreateObject("Arrow", &canvas);
        auto& arrowRect = arrow.Add<engine::UiRect>();
        arrow.Add<engine::Image>();
        // The template is inactive, so its copies start hidden until an update places them.
        arrow.SetActive(false);
        pointer._arrowImage = &arrowRect;
        pointer._container = &containerRect;
    }
    engine::Transform& Target(const char* name, Vec3 position) {
        engine::Transform& t = tw.Scene().CreateObject(name).GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Reads the result of the latest update, so after adding or moving a target a frame must run
    // first.
    bool OnScreen(const engine::Transform& t) const {
        for (const auto& ref : pointer.TargetsOnAScreen()) {
            if (ref == &t) return true;
        }
        return false;
    }
    // The target must be registered, because the arrow is dereferenced without a null check.
    engine::Vec2 ArrowAt(const engine::Transform& t) const {
        const Vec3 p = pointer.ArrowOf(&t)->GetTransform().Position();
        return {p.x, p.y};
    }
    bool ArrowShown(const engine::Transform& t) const { return pointer.ArrowOf(&t)->Owner().ActiveSelf(); }

    GameTestWorld tw;  // arrows are copies of a UI element: every component type registered
    // Camera and pointer are created in the world's scene, so both must stay declared after tw.
    engine::Camera& camera = tw.Scene().CreateObject("Camera").Add<engine::Camera>();
    ArrowPointer& pointer = tw.Scene().CreateObject("Arrows").Add<ArrowPointer>();
    const float width = 540, height = 960;
    // The margins are 5% of each side: 540 * 0.05 = 27 and 960 * 0.05 = 48.
    const float mx = 27, my = 48;
};

TEST_F(ArrowPointerTest, TargetsInViewHideTheirArrowsOthersArePinnedInsideTheMargins) {
    engine::Transform& ahead = Target("Ahead", {0, 0, 10});
    engine::Transform& farUpRight = Target("FarUpRight", {100, 100, 10});
    engine::Transform& farLeft = Target("FarLeft", {-100, 0.5f, 10});
    engine::Transform& behind = Target("Behind", {0, 0, -10});
    pointer.Add(std::vector<engine::Transform*>{&ahead, &farUpRight, &farLeft, &behind});
    pointer.SetCamera(&camera);
    tw.Frames(1);

    EXPECT_TRUE(OnScreen(ahead));
    EXPECT_FALSE(ArrowShown(ahead));
    EXPECT_FALSE(OnScreen(farUpRight));
    EXPECT_TRUE(ArrowShown(farUpRight));
    // The target lies beyond both the right and the top edge, so both coordinates are clamped:
    // (540 - 27, 960 - 48) = (513, 912).
    EXPECT_LT(glm::distance(ArrowAt(farUpRight), engine::Vec2{width - mx, height - my}),
              1e-3f);  // the corner
    EXPECT_NEAR(ArrowAt(farLeft).x, mx, 1e-3f);
    // Straight behind the camera the mirrored projection lands mid-screen: no arrow, like any
    // point in view.
    EXPECT_TRUE(OnScreen(behind));
    EXPECT_FALSE(ArrowShown(behind));

    // The arrow turns to the direction of the point seen from the lower-left corner.
    const Vec3 p = camera.WorldToScreen(farLeft.Position());
    float expected = std::atan2(p.y, p.x) * engine::kRad2Deg;
    // atan2 yields angles from -180 to 180, while the expected Euler angle is compared in the
    // range from 0 to 360; -10, for example, becomes 350.
    if (expected < 0) expected += 360;
    EXPECT_NEAR(pointer.ArrowOf(&farLeft)->GetTransform().LocalEulerAngles().z, expected, 1e-3f);

    // Into view and out again.
    farUpRight.SetPosition({0, 1, 10});
    tw.Frames(1);
    EXPECT_TRUE(OnScreen(farUpRight));
    EXPECT_FALSE(ArrowShown(farUpRight));
    // Straight below the view only y is clamped: x stays at the centre, 270, and y rests on the
    // bottom margin, 48.
    ahead.SetPosition({0, -100, 10});
    tw.Frames(1);
    EXPECT_FALSE(OnScreen(ahead));
    EXPECT_LT(glm::distance(ArrowAt(ahead), engine::Vec2{width / 2, my}), 1e-3f);
}

TEST_F(ArrowPointerTest, ANewArrowIsDrawnWherePinnedFromItsFirstFrame) {
    engine::Transform& right = Target("Right", {100, 0, 10});
    pointer.Add(&right);
    pointer.SetCamera(&camera);
    tw.Frames(1);
    ASSERT_TRUE(ArrowShown(right));
    // Drawing lays the canvas out; the first layout of the fresh copy keeps the place just set.
    const std::optional<engine::Vec2> drawn = engine::ScreenCenterOf(pointer.ArrowOf(&right)->Owner());
    ASSERT_TRUE(drawn);
    EXPECT_LT(glm::distance(*drawn, engine::Vec2{width - mx, height / 2}), 1e-2f)
        << drawn->x << ", " << drawn->y;
    // The transform is read again after drawing, so the layout pass must leave the arrow itself at
    // (513, 480) as well as draw it there.
    EXPECT_LT(glm::distance(ArrowAt(right), engine::Vec2{width - mx, height / 2}), 1e-2f);
}

TEST_F(ArrowPointerTest, APointExactlyOnTheMarginLineIsOffScreen) {
    // Look for a screen width at which some point projects exactly onto the right margin line.
    engine::Screen& screen = tw.World().GetScreen();
    std::optional<Vec3> onLine;
    float line = 0;
    for (int w = 500; w < 800 && !onLine; ++w) {
        // The width is set only inside the loop body, so when a point is found the screen keeps
        // the matching width for the rest of the test, and line belongs to it too.
        screen.width = w;
        const float fw = static_cast<float>(w);
        line = fw - ArrowPointer::kMargin * fw;
        // Projecting the margin point into the world and back can miss the line by rounding, so
        // this is only the start of the search.
        const Vec3 guess = camera.ScreenToWorld({line, height / 2, 10});
        for (float dir : {1.0f, -1.0f}) {
            float x = guess.x;
            // nextafter moves x by one representable float at a time, at most 200 tries upwards
            // and then 200 downwards, beginning with the guess itself.
            for (int i = 0; i < 200 && !onLine; ++i, x = std::nextafter(x, dir * 1e9f)) {
                // The exact float comparison is deliberate: the test is about equality with the
                // margin, which a tolerance would blur.
                if (camera.WorldToScreen({x, guess.y, guess.z}).x == line) onLine = Vec3{x, guess.y, guess.z};
            }
        }
    }
    ASSERT_TRUE(onLine) << "no point projects exactly onto the margin";
    engine::Transform& target = Target("OnTheLine", *onLine);
    pointer.Add(&target);
    pointer.SetCamera(&camera);
    tw.Frames(1);
    // Equality counts as outside, so the in-view test has to be strict at the margin.
    EXPECT_FALSE(OnScreen(target));
    EXPECT_TRUE(ArrowShown(target));
    EXPECT_NEAR(ArrowAt(target).x, line, 1e-3f);
}

TEST_F(ArrowPointerTest, AddingAndRemovingKeepOneArrowPerTarget) {
    engine::Transform& a = Target("A", {100, 0, 10});
    engine::Transform& stranger = Target("Stranger", {0, 0, 10});
    pointer.Add(&a);
    pointer.Add(&a);
    EXPECT_EQ(pointer.TargetCount(), 1);
    EXPECT_FALSE(ArrowShown(a));  // hidden until the next update places it
    // Removing a target that was never added must leave the others alone.
    pointer.RemoveTarget(&stranger);
    EXPECT_EQ(pointer.TargetCount(), 1);

    // The Ref turns false once its object is destroyed. The target count drops immediately, but
    // the arrow object is checked only after a frame, when the destruction has taken effect.
    engine::Ref<engine::SceneObject> arrow = &pointer.ArrowOf(&a)->Owner();
    pointer.RemoveTarget(&a);
    EXPECT_EQ(pointer.TargetCount(), 0);
    tw.Frames(1);
    EXPECT_FALSE(arrow);
}

TEST_F(ArrowPointerTest, ADestroyedTargetRebuildsEveryArrowNextFrame) {
    engine::Transform& a = Target("A", {100, 0, 10});
    engine::Transform& b = Target("B", {-100, 0, 10});
    pointer.Add(std::vector<engine::Transform*>{&a, &b});
    pointer.SetCamera(&camera);
    tw.Frames(1);
    // B itself survives; its old arrow is remembered to show that the rebuild replaces every arrow
    // and not just the one of the lost target.
    engine::Ref<engine::SceneObject> oldArrowOfB = &pointer.ArrowOf(&b)->Owner();
    engine::Destroy(a.Owner());
    tw.Frames(1);  // destroyed at the end of this frame
    tw.Frames(1);  // noticed here
    EXPECT_EQ(pointer.TargetCount(), 1);
    ASSERT_NE(pointer.ArrowOf(&b), nullptr);
    EXPECT_FALSE(oldArrowOfB == &pointer.ArrowOf(&b)->Owner());
    // One more frame lets the old arrow's destruction take effect and the new one be placed and
    // shown.
    tw.Frames(1);
    EXPECT_FALSE(oldArrowOfB);
    EXPECT_TRUE(ArrowShown(b));
}

TEST_F(ArrowPointerTest, WithoutACameraNothingIsUpdatedAndDeactivationHidesArrows) {
    engine::Transform& a = Target("A", {100, 0, 10});
    engine::Transform& b = Target("B", {0, 0, 10});
    pointer.Add(std::vector<engine::Transform*>{&a, &b});
    // B is in view, yet the on-screen list stays empty, which shows that the whole update is
    // skipped and not only the arrows.
    tw.Frames(3);
    EXPECT_FALSE(ArrowShown(a));
    EXPECT_TRUE(pointer.TargetsOnAScreen().empty());

    pointer.SetCamera(&camera);
    tw.Frames(1);
    EXPECT_TRUE(ArrowShown(a));
    pointer.Owner().SetActive(false);
    // The arrow is hidden by the deactivation itself, with no frame in between, while both targets
    // stay registered.
    EXPECT_FALSE(ArrowShown(a));
    EXPECT_EQ(pointer.TargetCount(), 2);
}

}  // namespace
}  // namespace sniper::testing
