/*
 * Checks whether the pointer counts as being over UI, using images placed on a canvas at known
 * spots. The fixture builds a full-size background with a button in its middle, and PointAt moves
 * the pointer before a query. The queries are static calls that use one canvas and one event
 * system, which InitRaycasters can replace, and the last test leaves out one of the two at a time.
 */
#include "game/ui/ui_raycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/game_test_world.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec2;

engine::Canvas& MakeCanvas(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name).Add<engine::Canvas>();
}

// With anchors at opposite corners and a zero size delta the image stretches over the whole
// canvas; with both anchors at one point the size delta is its size, as for the 200 by 200 button.
void MakeImage(engine::Scene& scene, engine::Canvas& canvas, const char* name, Vec2 anchorMin, Vec2 anchorMax,
               Vec2 sizeDelta) {
    engine::SceneObject& object = scene.CreateObject(name, &canvas.Owner());
    auto& rect = object.Add<engine::UiRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(sizeDelta);
    object.Add<engine::Image>();
}

class UIRaycasterTest : public ::testing::Test {
protected:
    UIRaycasterTest() {
        MakeImage(gw.Scene(), canvas, "Background", {0, 0}, {1, 1}, {0, 0});
        MakeImage(gw.Scene(), canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    }
    void PointAt(Vec2 pixel) {
        gw.Input().PointerMove(pixel);
        // The frame lets the scene take in the new pointer position before the test queries it.
        gw.Frames(1);
    }

    // Must stay declared above the canvas, whose initializer already uses this world's scene. Both
    // are ready when the constructor body adds the images.
    GameTestWorld gw;
    engine::Canvas& canvas = MakeCanvas(gw.Scene(), "Canvas");
};

TEST_F(UIRaycasterTest, SkippedNamesDoNotCountAsHits) {
    const std::vector<std::string> both{"Background", "Button"};
    const std::vector<std::string> none;
    PointAt({270, 480});  // over the button and the background
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI());
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI("Background"));
    // A query is true when at least one image under the pointer is not in the skipped names. With
    // both names skipped nothing is left, while an empty list skips nothing.
    EXPECT_FALSE(UIRaycaster::IsRaycastedUI(both));
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI(none));

    PointAt({20, 20});  // over the background only
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI());
    EXPECT_FALSE(UIRaycaster::IsRaycastedUI("Background"));
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI("Button"));
}

TEST_F(UIRaycasterTest, OnlyTheStoredCanvasIsTested) {
    engine::Canvas& other = MakeCanvas(gw.Scene(), "Other");
    MakeImage(gw.Scene(), other, "Corner", {0, 0}, {0, 0}, {100, 100});
    UIRaycaster::InitRaycasters(&other, engine::EventSystem::Find());
    PointAt({270, 480});
    // The first canvas still covers this spot, but it is no longer the stored one, and the other
    // canvas has only its corner image.
    EXPECT_FALSE(UIRaycaster::IsRaycastedUI());
    PointAt({10, 10});
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI("Background"));
}

TEST(UIRaycasterSetupTest, MissingPartsAreReportedAndAnswerFalse) {
    {
        // This world has no canvas. Its scope ends before the next world is built, so the two
        // setups do not overlap.
        GameTestWorld gw;
        EXPECT_FALSE(UIRaycaster::IsRaycastedUI());
        EXPECT_TRUE(gw.Log().Contains("Cant find any graphic raycaster", engine::LogLevel::Error));
    }
    {
        TestWorld tw;  // no UI event system
        engine::Canvas& canvas = MakeCanvas(tw.Scene(), "Canvas");
        MakeImage(tw.Scene(), canvas, "Background", {0, 0}, {1, 1}, {0, 0});
        EXPECT_FALSE(UIRaycaster::IsRaycastedUI());
        EXPECT_TRUE(tw.Log().Contains("Cant find any event system", engine::LogLevel::Error));
    }
}

}  // namespace
}  // namespace sniper::testing
