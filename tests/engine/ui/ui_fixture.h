/*
 * Sets up what the UI tests share. A test class derives from UiTest, builds a canvas and elements
 * with the Make helpers, changes the screen with SetScreen and reads the layout back, or sends
 * taps that run through the world's frames to the event system. The helpers return references to
 * components on scene objects, so tests keep them without owning them.
 */
#pragma once
// A headless world with scripted input, the UI event system and helpers that build canvases and
// elements.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/loop/screen.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace ui_test {

using engine::Vec2;

// Failures are reported at the lines in here, so callers that loop over cases add a SCOPED_TRACE
// to tell them apart.
inline void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected,
                           float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

using Placement = engine::UiRect::Placement;

// Members are initialised in the order they are declared: the script is a source of the input
// module, and both need the world first. A derived fixture can call the helpers in its own member
// initialisers because this base is complete by then.
class UiTest : public ::testing::Test {
protected:
    sniper::testing::TestWorld world;
    engine::Input& input = world.World().AddModule<engine::Input>();
    engine::ScriptedInput& script = input.AddSource<engine::ScriptedInput>();
    engine::EventSystem& events = world.World().AddModule<engine::EventSystem>();

    // Runs no frame; the next layout read sees the new size. Leaving out the insets clears those
    // set before.
    void SetScreen(int width, int height, engine::ScreenInsets safeArea = {}) {
        world.World().GetScreen().width = width;
        world.World().GetScreen().height = height;
        world.World().GetScreen().safeArea = safeArea;
    }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::SceneObject& object = world.Scene().CreateObject(name);
        auto& canvas = object.Add<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    engine::UiRect& MakeElement(engine::SceneObject& parent, const std::string& name,
                                const Placement& p = {}) {
        engine::SceneObject& object = world.Scene().CreateObject(name, &parent);
        auto& rect = object.Add<engine::UiRect>();
        rect.SetAnchors(p.anchorMin, p.anchorMax);
        rect.SetPivot(p.pivot);
        rect.SetSizeDelta(p.sizeDelta);
        rect.SetAnchoredPosition(p.anchoredPosition);
        return rect;
    }

    /// An image with a button, counting its clicks.
    engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, const Placement& p,
                               int& clicks) {
        engine::UiRect& rect = MakeElement(parent, name, p);
        rect.Owner().Add<engine::Image>();
        auto& button = rect.Owner().Add<engine::Button>();
        // The handler keeps a reference to the counter, so the counter must outlive any click on
        // the button.
        button.onClick.Add(&clicks, [&clicks] { ++clicks; });
        return button;
    }

    /// A tap at the object's screen centre, run to the end of the release frame.
    void Click(const engine::SceneObject& object, bool useTouch = false) {
        std::optional<Vec2> centre = engine::ScreenCenterOf(object);
        // An inactive object has no centre. The assertion returns from this function only, so the
        // calling test goes on with the failure recorded.
        ASSERT_TRUE(centre) << object.Name() << " has no place on the screen";
        Tap(*centre, useTouch);
    }
    void Tap(Vec2 pixel, bool useTouch = false) {
        script.Tap(pixel, useTouch);
        // Two frames, one for the press and one for the release.
        world.Frames(2);
    }
};

}  // namespace ui_test
