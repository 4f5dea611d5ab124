/*
 * Tests how pointer drags become look increments, and how those increments turn the scope camera.
 * The fixture records what InputReceived delivers, and the tests mostly compare the sum of a drag,
 * so the result does not depend on how the movement was split over frames. Mouse movement is
 * scaled per pixel, touch movement by its share of the screen, and the input has to be enabled
 * before it raises anything.
 */
#include "game/combat/player_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/combat/camera_controller.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec2;

struct Increment {
    float x, y;
};

class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() {
        // The four factors differ, so swapping the axes or using a mouse factor for touch changes
        // the expected totals.
        input._horizontalSensitivity = 2;
        input._verticalSensitivity = 3;
        input._touchHorizontalSensitivity = 40;
        input._touchVerticalSensitivity = 80;
        input.InputReceived.Add(&received, [this](float x, float y) { received.push_back({x, y}); });
    }
    Increment Sum() const {
        Increment total{0, 0};
        for (const Increment& i : received) {
            total.x += i.x;
            total.y += i.y;
        }
        return total;
    }

    GameTestWorld gw;
    // Initialised from gw, so it must stay declared after it.
    PlayerInput& input = gw.Scene().CreateObject("Input").Add<PlayerInput>();
    std::vector<Increment> received;
};

TEST_F(PlayerInputTest, DisabledInputRaisesNothing) {
    gw.Drag({100, 100}, {300, 400}, 4);
    gw.Drag({100, 100}, {300, 400}, 4, /*useTouch=*/true);
    EXPECT_TRUE(received.empty());
    input.Enable();
    input.Disable();
    gw.Drag({100, 100}, {300, 400}, 4);
    EXPECT_TRUE(received.empty());
}

TEST_F(PlayerInputTest, MouseDragGivesThePointerAxesTimesSensitivity) {
    input.Enable();
    gw.Drag({100, 100}, {130, 160}, 3);
    // The axes cross over: x is the pitch, fed by vertical movement and the horizontal
    // sensitivity, and y is the yaw. Moving 30 pixels right and 60 up gives x = -(60 * 0.1 * 2) =
    // -12 and y = 30 * 0.1 * 3 = 9.
    const Increment total = Sum();
    // "Mouse X/Y" are 0.1 per pixel; dragging up gives a negative pitch.
    EXPECT_NEAR(total.x, -(60 * 0.1f * 2), 1e-4f);
    EXPECT_NEAR(total.y, 30 * 0.1f * 3, 1e-4f);
}

TEST_F(PlayerInputTest, HeldStillRaisesZeros) {
    input.Enable();
    gw.Input().PointerDown({200, 200});
    gw.Input().Wait(3);
    gw.Frames(4);
    ASSERT_GE(received.size(), 3u);
    for (const Increment& i : received) {
        EXPECT_EQ(i.x, 0.0f);
        EXPECT_EQ(i.y, 0.0f);
    }
    // Nothing without a held pointer.
    gw.Input().PointerUp({200, 200});
    gw.Frames(1);
    // Counted one frame after the release, so an increment from the release frame itself does not
    // fail the test.
    const size_t count = received.size();
    gw.Frames(3);
    EXPECT_EQ(received.size(), count);
}

// The same share of the screen turns by the same angle on any resolution.
class PlayerInputTouchTest : public PlayerInputTest, public ::testing::WithParamInterface<engine::IVec2> {};

TEST_P(PlayerInputTouchTest, DragOfAScreenShareGivesTheSameAngles) {
    gw.World().GetScreen().width = GetParam().x;
    gw.World().GetScreen().height = GetParam().y;
    input.Enable();
    const Vec2 size{static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)};
    const Vec2 from = size * 0.2f;
    // At 540 by 960 this is 135 pixels across and 480 up; at every size the totals are -0.5 * 40 =
    // -20 and 0.25 * 80 = 20.
    gw.Drag(from, from + Vec2{0.25f, 0.5f} * size, 5, /*useTouch=*/true);
    const Increment total = Sum();
    EXPECT_NEAR(total.x, -0.5f * 40, 1e-3f);
    EXPECT_NEAR(total.y, 0.25f * 80, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PlayerInputTouchTest,
                         ::testing::Values(engine::IVec2{540, 960}, engine::IVec2{1080, 1920},
                                           engine::IVec2{720, 1600}));

TEST_F(PlayerInputTest, DragTurnsTheScopeCameraThroughTheController) {
    engine::Camera& main = gw.Scene().CreateObject("Main").Add<engine::Camera>();
    engine::Camera& scope = gw.Scene().CreateObject("Scope").Add<engine::Camera>();
    auto object = engine::SceneObject::Create("Controller");
    auto& controller = object->Add<CameraController>();
    // Wired while the object is still detached, so the controller has its input and cameras when
    // it enters the scene.
    controller._playerInput = &input;
    controller._mainCamera = &main;
    controller._scopeCamera = &scope;
    gw.Scene().Attach(std::move(object));
    input.Enable();

    gw.Drag({100, 500}, {235, 500}, 3, /*useTouch=*/true);  // a quarter of the width to the right
    EXPECT_NEAR(scope.GetTransform().EulerAngles().y, 0.25f * 80, 1e-3f);
    gw.Drag({300, 500}, {200, 500}, 4);  // 100 pixels to the left with the mouse
    // The touch drag left the yaw at 20 degrees and the mouse takes off 100 * 0.1 * 3 = 30. The
    // result of -10 reads as 350, because the Euler angle is reported as a positive turn.
    EXPECT_NEAR(scope.GetTransform().EulerAngles().y, 360 + 20 - 100 * 0.1f * 3, 1e-3f);
}

}  // namespace
}  // namespace sniper::testing
