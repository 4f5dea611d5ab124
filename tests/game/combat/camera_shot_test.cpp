/*
 * Requests screen captures by call or by key and checks the texture that reaches the picture, as
 * well as the rule that one tool exists at a time. The capture is taken while frames run, so each
 * request is followed by at least one.
 */
#include "game/combat/camera_shot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/input/key.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {
namespace {

class CameraShotTest : public ::testing::Test {
protected:
    // The member initialisers have already created the tool, so the picture is handed to it here,
    // before any frame runs.
    CameraShotTest() {
        engine::SceneObject& frame = gw.Scene().CreateObject("Frame");
        frame.Add<engine::UiRect>().SetSizeDelta({300, 300});
        engine::SceneObject& picture = gw.Scene().CreateObject("Picture", &frame);
        picture.Add<engine::UiRect>();
        image = &picture.Add<engine::RawImage>();
        shot.rawImage = image;
    }

    GameTestWorld gw;
    CameraShot& shot = gw.Scene().CreateObject("Shot").Add<CameraShot>();
    engine::RawImage* image = nullptr;
};

TEST_F(CameraShotTest, ACaptureAtTheScreenSizeGoesToTheImagesFittedToTheirParents) {
    gw.World().GetScreen().width = 600;
    gw.World().GetScreen().height = 400;
    EXPECT_EQ(CameraShot::Instance(), &shot);
    shot.Shot();
    gw.Frames(1);
    EXPECT_FALSE(shot.grab);
    EXPECT_EQ(shot.width, 600);
    EXPECT_EQ(shot.height, 400);
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->Width(), 600);
    EXPECT_EQ(image->texture->Height(), 400);
    EXPECT_EQ(image->texture->Format(), engine::TextureFormat::RGB24);
    // The 600 × 400 capture is scaled by the smaller of 300/600 and 300/400, so it fits the square
    // frame as 300 × 200.
    EXPECT_EQ(image->GetRect()->Size(), (engine::Vec2{300, 200}));
}

TEST_F(CameraShotTest, TheSpaceKeyRequestsACapture) {
    gw.Frames(2);
    // Frames alone must not capture anything; otherwise the key press below would prove nothing.
    EXPECT_FALSE(image->texture);
    gw.Input().KeyPress(engine::Key::Space);
    gw.Frames(2);
    EXPECT_TRUE(image->texture);
}

TEST_F(CameraShotTest, ASecondShotToolRemovesItself) {
    CameraShot& second = gw.Scene().CreateObject("Shot2").Add<CameraShot>();
    // Turns empty once the second tool has removed its own object.
    engine::Ref<engine::SceneObject> secondObject = &second.Owner();
    gw.Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(CameraShot::Instance(), &shot);
}

}  // namespace
}  // namespace sniper::testing
