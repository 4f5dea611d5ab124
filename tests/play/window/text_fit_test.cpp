// The words of the game's screens fit their boxes: every text of the tap-to-start screen, the
// status bar, the HUD and the lose and reward panels is laid out with the game's font, also with
// long values a player can reach (the last level's number, a large purse), and no glyph
// leaves its box. Needs a GL context for the glyph atlas; skipped without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/gl/text_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/level_limits.h"
#include "game/ui/ui_manager.h"
#include "tests/support/game_test_world.h"
#include "tests/support/test_gl_window.h"

namespace sniper::testing {
namespace {

/// Share of the font size that a glyph's ink may reach past its box (a bold letter's overshoot
/// beyond its advance, antialiasing, italic lean), and at least this many canvas units.
constexpr float kInkOvershoot = 0.05f;
constexpr float kMinSlack = 2.0f;

class TextFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestGlWindow::Open(540, 960); }
    static void TearDownTestSuite() { TestGlWindow::Close(); }

    void SetUp() override {
        if (!TestGlWindow::MakeCurrent()) GTEST_SKIP() << TestGlWindow::SkipReason();
        ASSERT_TRUE(world_.LoadScene());
        world_.Frames(1);
    }

    /// The texts under `root` that overflow their boxes, each with what overflows.
    std::vector<std::string> Overflowing(const engine::SceneObject& root) {
        std::vector<std::string> problems;
        for (const engine::Text* text : root.GetAllInChildren<engine::Text>(true)) {
            const engine::UiRect* rect = text->Owner().Get<engine::UiRect>();
            if (!rect || text->text.empty()) continue;
            const engine::Vec2 size = rect->Size();
            const std::vector<engine::TextRun> runs = text->Runs();
            engine::TextLayoutRequest request;
            request.runs = &runs;
            request.size = size;
            request.alignment = text->alignment;
            request.wrap = text->wrap;
            request.lineSpacing = text->lineSpacing;
            request.fontSize = text->fontSize;
            request.bestFit = text->bestFit;
            request.bestFitMinSize = text->bestFitMinSize;
            request.bestFitMaxSize = text->bestFitMaxSize;
            request.regularFace = atlas_.LoadFace(text->GetFont().regularFile);
            request.boldFace = atlas_.LoadFace(text->GetFont().boldFile);
            std::vector<engine::TextQuad> quads;
            layout_.Build(request, atlas_, quads);
            float beyond = 0;
            for (const engine::TextQuad& quad : quads) {
                for (const engine::Vec2 c : quad.corners) {
                    beyond = std::max({beyond, -c.x, -c.y, c.x - size.x, c.y - size.y});
                }
            }
            if (beyond > std::max(kMinSlack, kInkOvershoot * static_cast<float>(text->fontSize))) {
                problems.push_back(text->Owner().Name() + " (\"" + text->PlainText() + "\" in " +
                                   std::to_string(static_cast<int>(size.x)) + " x " +
                                   std::to_string(static_cast<int>(size.y)) + ", " +
                                   std::to_string(static_cast<int>(beyond + 0.5f)) + " units out)");
            }
        }
        return problems;
    }

    void SetText(const char* object, const std::string& value) {
        engine::SceneObject* found = world_.Scene().FindObject(object, true);
        ASSERT_NE(found, nullptr) << object;
        found->Get<engine::Text>()->SetText(value);
    }

    GameTestWorld world_;
    engine::GlyphAtlas atlas_;
    engine::TextLayout layout_;
};

TEST_F(TextFitTest, EveryScreenFitsItsWordsAlsoWithLongValues) {
    engine::SceneObject* canvas = world_.Scene().FindObject("MainCanvas", true);
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* hud = world_.Scene().FindObject("HUD", true);
    ASSERT_NE(hud, nullptr);
    for (const auto* screen : {canvas, hud}) {
        SCOPED_TRACE(screen->Name() + " as shipped");
        for (const std::string& problem : Overflowing(*screen))
            ADD_FAILURE() << problem << " runs out of its box";
    }

    // Long values a player can see.
    const std::string lastLevel = std::to_string(kMaxLevelNumber);
    SetText("LevelRewardTitleText", "LEVEL " + lastLevel);
    SetText("LevelRewardMoneyText", "999.9K");
    SetText("MoneyText", "999.9K");
    SetText("HealthText", "10/10");
    SetText("LevelLoseReasonText", "The robot reached you");
    SetText("DamageUpgradeLevelText", "LVL 100");
    SetText("DamageUpgradeCostText", "20000");
    SetText("UpgradesMoneyText", "999.9K");
    SetText("AmountUpgradeCostText", "5.80K");
    SetText("AmountUpgradeLevelText", "LEVEL 19");
    SetText("LevelGoal",
            "<b> Level " + lastLevel + "</b>\nDestroy The Laser Robot Before It Burns The Towers");
    for (const auto* screen : {canvas, hud}) {
        SCOPED_TRACE(screen->Name() + " with long values");
        for (const std::string& problem : Overflowing(*screen))
            ADD_FAILURE() << problem << " runs out of its box";
    }
}

}  // namespace
}  // namespace sniper::testing
