/*
 * Feeds scripted mouse and touch input to the UI event system and checks which element receives
 * the click, toggle change, highlight or drag. Input put into the script takes effect when
 * world.Frames runs, so tests queue first, step next and check last; Click and Tap are followed by
 * their checks directly. Most tests count clicks in local integers that MakeButton ties to a
 * button, and the counts keep adding up through a test.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/drag_receiver.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Records the drag messages it receives.
class DragProbe : public engine::Behaviour, public engine::DragReceiver {
public:
    int begins = 0, drags = 0, ends = 0;
    Vec2 moved{0, 0};
    void OnBeginDrag(const engine::PointerEvent&) override { ++begins; }
    void OnDrag(const engine::PointerEvent& event) override {
        ++drags;
        // Adds up the movement of every drag message, so a test can compare the total distance as
        // well as the number of messages.
        moved += event.delta;
    }
    void OnEndDrag(const engine::PointerEvent&) override { ++ends; }
};

class EventSystemTest : public UiTest {
protected:
    // Members are initialised in the order they are declared, so the canvas has to stay above
    // root, which is taken from it.
    engine::Canvas& canvas = MakeCanvas();
    engine::SceneObject& root = canvas.Owner();
};

TEST_F(EventSystemTest, TapOnAButtonsCentreClicksItOnce) {
    int clicks = 0;
    engine::Button& button = MakeButton(root, "Play", {.sizeDelta = {300, 120}}, clicks);
    script.PointerDown(*engine::ScreenCenterOf(button.Owner()));
    world.Frames(1);
    EXPECT_EQ(clicks, 0);  // a click needs the release
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(events.CurrentSelected(), &button.Owner());
    script.PointerUp(*engine::ScreenCenterOf(button.Owner()));
    world.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());

    // The same click by touch brings the running count from 1 to 2.
    Click(button.Owner(), /*useTouch=*/true);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TheTopmostHitDecides) {
    struct Case {
        const char* name;
        bool coverIsTarget;
        bool coverActive;
        bool buttonInteractable;
        bool buttonActive;
        int clicks;
    };
    const Case cases[] = {
        {"covered by a later sibling", true, true, true, true, 0},
        {"cover lets the pointer through", false, true, true, true, 1},
        {"cover inactive", true, false, true, true, 1},
        {"button not interactable", false, true, false, true, 0},
        {"button inactive", false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        int backgroundClicks = 0;
        // Later siblings lie on top, so the order of creation is the stacking order: background,
        // button, cover.
        MakeButton(root, "Background", {.sizeDelta = {1000, 1000}}, backgroundClicks);
        engine::Button& button = MakeButton(root, "Button", {.sizeDelta = {200, 200}}, clicks);
        engine::UiRect& cover = MakeElement(root, "Cover", {.sizeDelta = {400, 400}});
        cover.Owner().Add<engine::Image>().raycastTarget = c.coverIsTarget;
        cover.Owner().SetActive(c.coverActive);
        button.interactable = c.buttonInteractable;
        // Taken while the button is still active, so every row taps the same spot.
        Vec2 centre = *engine::ScreenCenterOf(button.Owner());
        button.Owner().SetActive(c.buttonActive);

        Tap(centre);
        EXPECT_EQ(clicks, c.clicks);
        // A non-interactable button still catches the press; an inactive one does not.
        EXPECT_EQ(backgroundClicks, c.buttonActive ? 0 : 1);
        // Clears the canvas for the next row. The background was not kept in a variable, so it is
        // looked up by name.
        for (auto* o : {&button.Owner(), &cover.Owner()})
            engine::DestroyNow(*o);
        engine::DestroyNow(*root.Find("Background"));
    }
}

TEST_F(EventSystemTest, DownOnOneButtonAndUpOnAnotherClicksNeither) {
    int left = 0, right = 0;
    engine::Button& a =
        MakeButton(root, "Left", {.anchoredPosition = {-300, 0}, .sizeDelta = {200, 200}}, left);
    engine::Button& b =
        MakeButton(root, "Right", {.anchoredPosition = {300, 0}, .sizeDelta = {200, 200}}, right);
    script.Drag(*engine::ScreenCenterOf(a.Owner()), *engine::ScreenCenterOf(b.Owner()), 4);
    world.Frames(6);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    // The button must also let go of its pressed state, although the release happened elsewhere.
    EXPECT_FALSE(a.IsPressed());

    // Leaving and coming back before the release is still a click.
    Vec2 centre = *engine::ScreenCenterOf(a.Owner());
    script.PointerDown(centre);
    script.PointerMove(*engine::ScreenCenterOf(b.Owner()));
    script.PointerMove(centre);
    script.PointerUp(centre);
    world.Frames(4);
    EXPECT_EQ(left, 1);
}

TEST_F(EventSystemTest, MasksClipHits) {
    engine::UiRect& window = MakeElement(root, "Window", {.sizeDelta = {200, 200}});
    window.Owner().Add<engine::Image>();
    window.Owner().Add<engine::Mask>();
    int clicks = 0;
    // From the shared centre the window reaches 100 units to each side and the list 300, so a
    // point 200 units out lies on the list but beyond the mask.
    engine::Button& list = MakeButton(window.Owner(), "List", {.sizeDelta = {600, 600}}, clicks);
    const Vec2 inside = *engine::ScreenCenterOf(window.Owner());
    const Vec2 outside = inside + Vec2(100, 0);  // 200 units right: inside the list, outside the window
    // Makes sure the point really is on the list, so the misses below can come only from the mask.
    ASSERT_TRUE(list.Owner().Get<engine::UiRect>()->ContainsScreenPoint(outside));

    EXPECT_TRUE(events.ElementsUnderPointer(outside).empty());
    Tap(outside);
    EXPECT_EQ(clicks, 0);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    std::vector<engine::Graphic*> hits = events.ElementsUnderPointer(inside);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->Owner(), &list.Owner());  // topmost first
    EXPECT_EQ(&hits[1]->Owner(), &window.Owner());

    // With the mask off, the same point that missed before now reaches the list.
    window.Owner().Get<engine::Mask>()->SetEnabled(false);
    Tap(outside);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, CanvasOrderAndGroups) {
    int lowClicks = 0, highClicks = 0;
    engine::Canvas& high = MakeCanvas("Popup", 5);
    // The low canvas comes later in the scene but has the lower sorting order.
    engine::Canvas& low = MakeCanvas("Hud", 0);
    MakeButton(high.Owner(), "Ok", {.sizeDelta = {200, 200}}, highClicks);
    MakeButton(low.Owner(), "Fire", {.sizeDelta = {200, 200}}, lowClicks);
    // Both buttons cover this point, so only the order of the canvases decides between them.
    const Vec2 centre{270, 480};
    Tap(centre);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    // Asking for one canvas looks at that canvas alone, so Fire is found although the popup lies
    // above it.
    std::vector<engine::Graphic*> lowHits = events.ElementsUnderPointer(centre, low);
    ASSERT_EQ(lowHits.size(), 1u);
    EXPECT_EQ(lowHits[0]->Owner().Name(), "Fire");

    auto& group = high.Owner().Add<engine::CanvasGroup>();
    // The group makes the popup transparent to the pointer, and the tap falls through to the lower
    // canvas.
    group.blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(lowClicks, 1);

    group.blocksRaycasts = true;
    group.interactable = false;
    Tap(centre);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);  // the popup still catches the pointer
    auto* ok = high.Owner().Find("Ok")->Get<engine::Button>();
    // The button's own interactable flag was not touched; the group above it is enough to give it
    // the disabled colour.
    EXPECT_EQ(ok->CurrentTint(), ok->disabledColor);

    high.SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(lowClicks, 2);
}

TEST_F(EventSystemTest, TogglesFlipAndRaiseOnce) {
    engine::UiRect& rect = MakeElement(root, "Sound", {.sizeDelta = {150, 150}});
    rect.Owner().Add<engine::Image>();
    engine::UiRect& mark = MakeElement(rect.Owner(), "Check", {.sizeDelta = {100, 100}});
    auto& checkImage = mark.Owner().Add<engine::Image>();
    // The check mark covers the middle of the toggle, so it must not catch the pointer itself.
    checkImage.raycastTarget = false;
    auto& toggle = rect.Owner().Add<engine::Toggle>();
    toggle.graphic = &checkImage;
    std::vector<bool> raised;
    toggle.onValueChanged.Add(&raised, [&raised](bool on) { raised.push_back(on); });

    // The toggle starts on, so the first click turns it off and hides the check mark.
    Click(rect.Owner());
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(checkImage.Enabled());
    Click(rect.Owner(), /*useTouch=*/true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(checkImage.Enabled());
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));

    // Neither call may raise the event: the first changes nothing, the second changes the value
    // silently. The list stays at two entries.
    toggle.SetIsOn(true);  // no change, no event
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(EventSystemTest, ToggleGroupKeepsOneOn) {
    auto& group = root.Add<engine::ToggleGroup>();
    std::vector<std::string> log;
    engine::Toggle* toggles[2];
    for (int i = 0; i < 2; ++i) {
        engine::UiRect& rect =
            MakeElement(root, i == 0 ? "Easy" : "Hard",
                        {.anchoredPosition = {i * 400.0f - 200, 0}, .sizeDelta = {150, 150}});
        rect.Owner().Add<engine::Image>();
        auto& toggle = rect.Owner().Add<engine::Toggle>();
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.group = &group;
        rect.Owner().SetActive(false);
        rect.Owner().SetActive(true);  // joins the group on activation
        // The listener is added after the setup, so the log holds only what the clicks cause.
        toggle.onValueChanged.Add(
            &log, [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles[i] = &toggle;
    }
    Click(toggles[1]->Owner());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    Click(toggles[1]->Owner());  // the only one on stays on
    EXPECT_TRUE(toggles[1]->IsOn());
    // The toggle that loses its place reports first, then the new one. The second click on the
    // same toggle adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
}

TEST_F(EventSystemTest, EachTouchRoutesOnItsOwn) {
    int left = 0, right = 0;
    engine::Button& a =
        MakeButton(root, "Left", {.anchoredPosition = {-300, 0}, .sizeDelta = {200, 200}}, left);
    engine::Button& b =
        MakeButton(root, "Right", {.anchoredPosition = {300, 0}, .sizeDelta = {200, 200}}, right);
    const Vec2 pa = *engine::ScreenCenterOf(a.Owner());
    const Vec2 pb = *engine::ScreenCenterOf(b.Owner());
    // Touch 0 holds the left button from frame 0 to frame 4. Meanwhile touch 1 taps the right
    // button, then presses the left one and lifts over the right.
    script.QueueAt(0, engine::InputEvent::TouchBegin(0, pa));
    script.QueueAt(0, engine::InputEvent::TouchBegin(1, pb));
    script.QueueAt(1, engine::InputEvent::TouchEnd(1, pb));
    script.QueueAt(2, engine::InputEvent::TouchBegin(1, pa));
    script.QueueAt(3, engine::InputEvent::TouchEnd(1, pb));  // down on A, up on B: nothing
    script.QueueAt(4, engine::InputEvent::TouchEnd(0, pa));
    // Runs frames 0 and 1, so only touch 1 has been lifted so far.
    world.Frames(2);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    // Touch 0 is still down on the left button, while id 5 has never touched the screen.
    EXPECT_TRUE(events.IsPointerOverUi(0));
    EXPECT_FALSE(events.IsPointerOverUi(5));
    world.Frames(3);
    // The one left click comes from touch 0. The second press of touch 1 gave neither button a
    // click.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(EventSystemTest, PointerOverUi) {
    engine::UiRect& label = MakeElement(root, "Label", {.sizeDelta = {400, 100}});
    // The label has no image, so the text alone must count as UI.
    auto& text = label.Owner().Add<engine::Text>();
    script.PointerMove({270, 480});
    world.Frames(1);
    EXPECT_TRUE(events.IsPointerOverUi());
    EXPECT_TRUE(events.IsPointerOverUi(engine::kMousePointerId));
    text.raycastTarget = false;
    // No frame runs after the flag changes, so the answer must follow the flag at the time of the
    // call.
    EXPECT_FALSE(events.IsPointerOverUi());
    text.raycastTarget = true;
    script.PointerMove({10, 10});
    world.Frames(1);
    EXPECT_FALSE(events.IsPointerOverUi());
    // This query takes its own point and finds the label although the pointer is now in the
    // corner.
    EXPECT_EQ(events.ElementsUnderPointer({270, 480}).size(), 1u);
}

TEST_F(EventSystemTest, DragsGoToTheDragReceiverPastTheThreshold) {
    int clicks = 0;
    engine::Button& button = MakeButton(root, "Handle", {.sizeDelta = {400, 400}}, clicks);
    auto& probe = root.Add<DragProbe>();  // an ancestor receives the drag
    Vec2 from = *engine::ScreenCenterOf(button.Owner());
    script.Drag(from, from + Vec2(30, 0), 4);  // 7.5 px per frame
    world.Frames(6);
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(probe.drags, 3);  // the first step stays under the 10 px threshold
    // The drag begins with the second step, at 15 px. Steps two to four give 3 * 7.5 = 22.5, and
    // the first 7.5 px are not added later.
    EXPECT_EQ(probe.moved, Vec2(22.5f, 0));
    EXPECT_EQ(probe.ends, 1);
    EXPECT_EQ(clicks, 1);  // released over the same button
}

TEST_F(EventSystemTest, HoverHighlightsUnderTheMouse) {
    int clicks = 0;
    engine::Button& button = MakeButton(root, "Shop", {.sizeDelta = {200, 200}}, clicks);
    auto* image = button.Owner().Get<engine::Image>();
    // The button's tint is multiplied with the image's own colour, so a colour other than white
    // shows that both are used.
    image->color = engine::Color::Red;
    script.PointerMove(*engine::ScreenCenterOf(button.Owner()));
    world.Frames(1);
    EXPECT_TRUE(button.IsHighlighted());
    EXPECT_EQ(image->DrawColor(), engine::Color::Red * button.highlightedColor);
    script.PointerMove({5, 5});
    world.Frames(1);
    EXPECT_FALSE(button.IsHighlighted());
    // Once the pointer has left, the tint no longer changes the image's own red.
    EXPECT_EQ(image->DrawColor(), engine::Color::Red);
}

}  // namespace
}  // namespace ui_test
