// The game's screens laid out on phones and tablets of every common shape, upright and sideways,
// with and without a notch: at each moment of a level no two controls or boxes overlap, all of
// them sit inside the safe area, every button a player can see does something, and the scope
// stays round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle_level.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

// One screen to lay the game out on: its size in pixels and the insets a notch or home bar takes
// from each edge. Shapes written without insets keep the default ones.
struct Shape {
    const char* name;
    int width;
    int height;
    engine::ScreenInsets safeArea{};
};

/// Pixels two boxes may share at their edges (rounding of the layout).
constexpr float kTouch = 1.0f;

class ScreenLayoutTest : public StartSceneTest, public ::testing::WithParamInterface<Shape> {
protected:
    // The screen gets its shape before Start() opens the scene, so the first layout measured is
    // already made for this shape and not for another size.
    void SetUp() override {
        engine::Screen& screen = World().World().GetScreen();
        screen.width = GetParam().width;
        screen.height = GetParam().height;
        screen.safeArea = GetParam().safeArea;
        Start();
    }

    // The box that the safe area leaves, with its origin at the lower left because y grows
    // upwards: the bottom inset shifts the origin, the top one only cuts the height. The 540 x
    // 1170 shape with insets of 90 above and 60 below gives x 0, y 60, width 540, height 1020.
    engine::Rect SafeRect() {
        const engine::Screen& s = World().World().GetScreen();
        return {static_cast<float>(s.safeArea.left), static_cast<float>(s.safeArea.bottom),
                static_cast<float>(s.width - s.safeArea.left - s.safeArea.right),
                static_cast<float>(s.height - s.safeArea.top - s.safeArea.bottom)};
    }

    /// The screen boxes of the named elements that a player sees now (active, drawn at a size).
    std::vector<std::pair<std::string, engine::Rect>> Shown(const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (const std::string& name : names) {
            engine::SceneObject* object = World().Scene().FindObject(name);
            // A name that is missing or inactive is dropped without a failure, so one list can
            // serve several moments. Only the `required` list of ExpectLaidOut notices that an
            // element is gone.
            if (!object || !object->IsActiveInScene()) continue;
            const engine::UiRect* rect = object->Get<engine::UiRect>();
            if (!rect) continue;
            const engine::Rect box = rect->ScreenRect();
            if (box.width < 1 || box.height < 1) continue;  // a closed panel's content
            shown.emplace_back(name, box);
        }
        return shown;
    }

    /// No two of the boxes overlap, each lies inside the safe area, and each named in `required`
    /// is among them.
    void ExpectLaidOut(const char* moment, const std::vector<std::string>& names,
                       const std::vector<std::string>& required) {
        SCOPED_TRACE(moment);
        const auto shown = Shown(names);
        for (const std::string& name : required) {
            EXPECT_TRUE(
                std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s.first == name; }))
                << name << " is not on the screen";
        }
        const engine::Rect safe = SafeRect();
        // Each pair is compared once, since the inner loop starts after the current box. A panel
        // and its own content must therefore go in separate calls, or the content would count as
        // overlapping the panel.
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, box] = shown[i];
            EXPECT_TRUE(box.x >= safe.x - kTouch && box.y >= safe.y - kTouch &&
                        box.x + box.width <= safe.x + safe.width + kTouch &&
                        box.y + box.height <= safe.y + safe.height + kTouch)
                << name << " (" << box.x << ", " << box.y << ", " << box.width << " x " << box.height
                << ") leaves the safe area";
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const auto& [other, next] = shown[j];
                // The shared length on each axis, negative when there is a gap. Boxes spanning 0
                // to 100 and 99 to 200 share 1 pixel, which kTouch allows; starting at 98 they
                // would share 2. Both axes must exceed the limit, because buttons stacked in a
                // column share their whole width without overlapping.
                const float overlapX =
                    std::min(box.x + box.width, next.x + next.width) - std::max(box.x, next.x);
                const float overlapY =
                    std::min(box.y + box.height, next.y + next.height) - std::max(box.y, next.y);
                EXPECT_FALSE(overlapX > kTouch && overlapY > kTouch) << name << " overlaps " << other;
            }
        }
        // Covers the buttons of the whole scene at this moment, including ones that `names` leaves
        // out.
        ExpectEveryVisibleButtonWorks();
    }

    /// A button a player can see and press must do something when pressed.
    void ExpectEveryVisibleButtonWorks() {
        for (engine::Button* button : World().Scene().FindAll<engine::Button>()) {
            if (!button->Enabled() || !button->interactable) continue;
            const engine::UiRect* rect = button->Owner().Get<engine::UiRect>();
            const engine::Rect box = rect ? rect->ScreenRect() : engine::Rect{};
            if (box.width < 1 || box.height < 1) continue;
            // Only looks for a registered handler; the button is not pressed, so the check leaves
            // the moment under test unchanged.
            EXPECT_TRUE(button->onClick.HasHandlers())
                << button->Owner().Name() << " can be pressed and does nothing";
        }
    }
};

const std::vector<std::string> kStartScreen = {"LevelsProgress", "TapToPlayText",  "TapToPlayHint",
                                               "DamageUpgrade",  "UpgradesButton", "MoneyArea",
                                               "HealthArea",     "SettingsButton", "SettingsAnimation"};
// Used both before and after the scope opens. ScopeButton is required in the first case and
// ShootButton in the second, while the rest are checked for overlap whenever they show.
const std::vector<std::string> kInPlay = {"MoneyArea",         "HealthArea",          "SettingsButton",
                                          "SettingsAnimation", "LevelGoalBackground", "ThreatWarning",
                                          "ScopeButton",       "ShootButton",         "TextHit"};

// One continuous run through a level: each moment starts from the state the previous one left, so
// the order matters. The steps that lead onwards are asserted, since later checks would measure
// the wrong screen after a failed click.
TEST_P(ScreenLayoutTest, EveryMomentOfALevelFitsTheScreen) {
    ExpectLaidOut("first start screen", kStartScreen,
                  {"LevelsProgress", "TapToPlayText", "DamageUpgrade", "UpgradesButton"});

    ASSERT_TRUE(World().Click("UpgradesButton"));
    // Lets the panel settle before its boxes are measured; the other waits before a check serve
    // the same purpose.
    World().Frames(30);
    ExpectLaidOut("upgrades panel", {"UpgradesCard"}, {"UpgradesCard"});
    const std::vector<std::string> card = {"UpgradesTitleText",     "UpgradesMoney",
                                           "AmountUpgradeButton",   "MoveUpgradeButton",
                                           "EarningsUpgradeButton", "UpgradesCloseButton"};
    // The same list is passed twice, so every element of the card must be showing.
    ExpectLaidOut("upgrades card", card, card);
    ASSERT_TRUE(World().Click("UpgradesCloseButton"));
    World().Frames(30);

    ASSERT_TRUE(World().Click("TapToPlayButton"));
    ExpectLaidOut("in play", kInPlay, {"MoneyArea", "HealthArea", "LevelGoalBackground", "ScopeButton"});

    ASSERT_TRUE(World().Click("ScopeButton"));
    auto* level = dynamic_cast<RifleLevel*>(Level::Instance());
    ASSERT_NE(level, nullptr);
    // The scope counts as open once the level's player input is enabled; measuring earlier could
    // catch the change halfway.
    ASSERT_TRUE(RunUntil([&] { return level->_playerInput->IsEnabled(); }, 2));
    World().Frames(30);
    ExpectLaidOut("scoped", kInPlay, {"ShootButton", "LevelGoalBackground"});
    {
        SCOPED_TRACE("the scope");
        engine::SceneObject* lens = World().Scene().FindObject("Lens");
        ASSERT_NE(lens, nullptr);
        const engine::Rect box = lens->Get<engine::UiRect>()->ScreenRect();
        EXPECT_NEAR(box.width, box.height, 1.0f) << "the lens is not round";
        // The lens is held to the full screen, not the safe area, so it may reach under a notch.
        // Its shorter side must exceed 0.8 of the screen's shorter side: 432 pixels on a 540 x 960
        // screen.
        const engine::Screen& screen = World().World().GetScreen();
        EXPECT_GE(box.x, -kTouch);
        EXPECT_GE(box.y, -kTouch);
        EXPECT_LE(box.x + box.width, static_cast<float>(screen.width) + kTouch);
        EXPECT_LE(box.y + box.height, static_cast<float>(screen.height) + kTouch);
        EXPECT_GT(std::min(box.width, box.height),
                  0.8f * static_cast<float>(std::min(screen.width, screen.height)))
            << "the lens is small for the screen";
    }

    // The panel is opened directly, without losing the level, and hidden again before the reward
    // panel is shown.
    Ui().ShowGameOverPanel();
    World().Frames(90);
    ExpectLaidOut("lose panel", {"LoseCard"}, {"LoseCard"});
    ExpectLaidOut("lose card", {"LevelLoseTitleText", "LevelLoseReasonText", "LevelLoseRestartButton"},
                  {"LevelLoseTitleText", "LevelLoseRestartButton"});
    Ui().HideGameOverPanel();

    Ui().ShowLevelRewardPanel(0);
    World().Frames(90);
    ExpectLaidOut("reward panel", {"MainArea"}, {"MainArea"});
    ExpectLaidOut("reward card",
                  {"LevelRewardTitleText", "LevelRewardTitleText_2", "RewardLevelImage", "MoneyImage",
                   "LevelRewardX3Button", "LevelRewardButton"},
                  {"LevelRewardTitleText", "LevelRewardX3Button"});
    // No ad is ever ready here, so the plain reward leads on.
    ASSERT_TRUE(World().Click("LevelRewardButton"));
    ASSERT_TRUE(RunUntil([&] { return IsVisible(Ui().tapToStartPanel); }, 3));
    World().Frames(30);
    ExpectLaidOut("start screen after a win", kStartScreen,
                  {"LevelsProgress", "TapToPlayText", "DamageUpgrade", "MoneyArea", "HealthArea"});
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores, hence "19_5" for 19.5. Portrait9x19_5 appears with and without a notch at the same
// size: a failure in the notched one alone points to the safe area.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenLayoutTest,
    ::testing::Values(
        Shape{"Portrait9x16", 540, 960}, Shape{"Portrait9x19_5", 540, 1170}, Shape{"Portrait9x21", 540, 1260},
        Shape{"Portrait3x4", 720, 960}, Shape{"Landscape16x9", 960, 540}, Shape{"Landscape4x3", 960, 720},
        Shape{"Landscape21x9", 1260, 540},
        Shape{"Portrait9x19_5Notch", 540, 1170, {.left = 0, .top = 90, .right = 0, .bottom = 60}},
        Shape{"Landscape19_5x9Notch", 1170, 540, {.left = 90, .top = 0, .right = 90, .bottom = 40}},
        Shape{"TabletPortrait", 1536, 2048}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sniper::testing
