// The real start scene and first level drawn by the GL backend: what a player must see is on the
// picture. The checks look for regions and changes, not for exact pixels. Without a display
// (no DISPLAY, no Xvfb) the tests are skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/weak_point.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle_level.h"
#include "game/combat/threat_warning.h"
#include "game/flow/level.h"
#include "tests/support/game_test_world.h"
#include "tests/support/test_gl_window.h"

namespace sniper::testing {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

float Luminance(const engine::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class GameRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestGlWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { TestGlWindow::Close(); }

    void SetUp() override {
        if (!TestGlWindow::MakeCurrent()) GTEST_SKIP() << TestGlWindow::SkipReason();
        world_ = std::make_unique<GameTestWorld>();
        world_->World().GetScreen().width = kWidth;
        world_->World().GetScreen().height = kHeight;
        auto backend = TestGlWindow::MakeBackend();
        ASSERT_TRUE(backend->IsValid());
        render_ = world_->World().FindModule<engine::RenderModule>();
        ASSERT_NE(render_, nullptr);
        render_->SetBackend(std::move(backend));
        ASSERT_TRUE(world_->LoadScene());
    }
    // The world and its GL objects go while the context still lives.
    void TearDown() override { world_.reset(); }

    GameTestWorld& World() { return *world_; }

    /// Runs the frames and reads the last picture.
    engine::Texture2D Frames(int n) {
        world_->Frames(n);
        engine::Texture2D picture;
        render_->ReadScreen(picture);
        return picture;
    }

    /// Mean colour of the pixels of a square around (x, y), clipped to the picture.
    static engine::Color Mean(const engine::Texture2D& picture, int x, int y, int half) {
        engine::Color sum{0, 0, 0, 0};
        int count = 0;
        for (int py = std::max(0, y - half); py <= std::min(picture.Height() - 1, y + half); ++py) {
            for (int px = std::max(0, x - half); px <= std::min(picture.Width() - 1, x + half); ++px) {
                const engine::Color c = picture.GetPixel(px, py);
                sum = engine::Color{sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
                ++count;
            }
        }
        return count ? engine::Color{sum.r / count, sum.g / count, sum.b / count, 1} : sum;
    }

    /// Share of the pixels inside `box` whose brightness differs by more than a quarter between
    /// the two pictures.
    static float ChangedShare(const engine::Texture2D& a, const engine::Texture2D& b,
                              const engine::Rect& box) {
        int changed = 0;
        int total = 0;
        for (int y = std::max(0, static_cast<int>(box.y));
             y < std::min(kHeight, static_cast<int>(box.y + box.height)); ++y) {
            for (int x = std::max(0, static_cast<int>(box.x));
                 x < std::min(kWidth, static_cast<int>(box.x + box.width)); ++x) {
                ++total;
                if (std::abs(Luminance(a.GetPixel(x, y)) - Luminance(b.GetPixel(x, y))) > 0.25f) ++changed;
            }
        }
        return total > 0 ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
    }

    /// Writes the picture into $SNIPER_TEST_PICTURES when it is set, to look at by eye.
    static void Keep(const engine::Texture2D& picture, const std::string& name) {
        const char* folder = std::getenv("SNIPER_TEST_PICTURES");
        if (!folder || !*folder) return;
        const std::vector<uint8_t> png = picture.EncodeToPng();
        std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    /// Taps through the tap-to-start screen; the sniper level that starts, or null.
    RifleLevel* StartLevel() {
        World().Frames(1);
        if (!World().Click("TapToPlayButton")) return nullptr;
        return dynamic_cast<RifleLevel*>(Level::Instance());
    }
    /// Opens the scope and waits until it has faded in; false when it did not open.
    bool OpenScope(RifleLevel& level) {
        for (int frame = 0; frame < 120 && !World().Click("ScopeButton"); ++frame)
            World().Frames(1);
        for (int frame = 0; frame < 120 && !level._playerInput->IsEnabled(); ++frame)
            World().Frames(1);
        World().Frames(60);
        return level._playerInput->IsEnabled();
    }

private:
    std::unique_ptr<GameTestWorld> world_;
    engine::RenderModule* render_ = nullptr;
};

// The words are drawn where the element is: hiding the text changes many pixels of its box, and
// the box holds white text pixels.
TEST_F(GameRenderTest, StartScreenShowsTheTapToPlayText) {
    const engine::Texture2D shown = Frames(40);
    engine::SceneObject* text = World().Scene().FindObject("TapToPlayText");
    ASSERT_NE(text, nullptr);
    const engine::Rect box = text->Get<engine::UiRect>()->ScreenRect();
    ASSERT_GT(box.width, 100);
    ASSERT_GT(box.height, 20);

    text->SetActive(false);
    const engine::Texture2D hidden = Frames(1);
    int white = 0;
    int total = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            const engine::Color a = shown.GetPixel(x, y);
            ++total;
            if (a.r > 0.85f && a.g > 0.85f && a.b > 0.85f) ++white;
        }
    }
    ASSERT_GT(total, 0);
    EXPECT_GT(white, total / 20) << white << " white pixels of " << total;
    EXPECT_GT(ChangedShare(shown, hidden, box), 0.05f);
}

// A player who does nothing sees the attack announced over the street and, once the towers
// have fallen, the lose panel says so: both lines are drawn where their boxes are.
TEST_F(GameRenderTest, TheWarningAndTheReasonOfALossAreOnTheScreen) {
    RifleLevel* level = StartLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->_threatWarning);
    ThreatWarning& warning = *level->_threatWarning;
    for (int frame = 0; frame < 60 * 60 && !warning.IsShowing(); ++frame)
        World().Frames(1);
    ASSERT_TRUE(warning.IsShowing()) << "no attack was announced within a minute";
    World().Frames(2);
    const engine::Rect warningBox = warning.Owner().Get<engine::UiRect>()->ScreenRect();
    const engine::Texture2D warned = Frames(1);
    Keep(warned, "attack_warning");
    warning._text->Owner().SetActive(false);
    const engine::Texture2D quiet = Frames(1);
    warning._text->Owner().SetActive(true);
    EXPECT_GT(ChangedShare(warned, quiet, warningBox), 0.03f) << "the warning is not drawn";

    for (int frame = 0; frame < 90 * 60 && !level->IsLevelEnded(); ++frame)
        World().Frames(1);
    ASSERT_TRUE(level->IsLevelEnded()) << "the enemies never finished their attack";
    // The panel opens after the level's delay and slides in.
    engine::Texture2D lost = Frames(static_cast<int>(level->_delayBeforeLose * 60) + 90);
    Keep(lost, "lose_panel");
    engine::SceneObject* reason = World().Scene().FindObject("LevelLoseReasonText");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->Get<engine::Text>()->text, level->LossReason());
    const engine::Rect reasonBox = reason->Get<engine::UiRect>()->ScreenRect();
    reason->SetActive(false);
    const engine::Texture2D silent = Frames(1);
    EXPECT_GT(ChangedShare(lost, silent, reasonBox), 0.03f) << "the reason of the loss is not drawn";
}

// Zoomed in, the scope overlay darkens the screen's edges and leaves the middle clear.
TEST_F(GameRenderTest, ScopedViewShowsTheScopeVignette) {
    RifleLevel* level = StartLevel();
    ASSERT_NE(level, nullptr);
    const engine::Texture2D open = Frames(1);
    // Points at the screen's edges that no HUD element covers.
    const std::vector<std::pair<int, int>> edges = {
        {8, 8}, {kWidth - 9, 8}, {8, kHeight * 35 / 100}, {kWidth - 9, kHeight * 35 / 100}};
    float openEdges = 0;
    for (auto [x, y] : edges)
        openEdges += Luminance(Mean(open, x, y, 3)) / edges.size();

    ASSERT_TRUE(OpenScope(*level));
    const engine::Texture2D scoped = Frames(1);
    float scopedEdges = 0;
    for (auto [x, y] : edges) {
        const float edge = Luminance(Mean(scoped, x, y, 3));
        EXPECT_LT(edge, 0.12f) << "at " << x << ", " << y;
        scopedEdges += edge / edges.size();
    }
    const float centre = Luminance(Mean(scoped, kWidth / 2 + 40, kHeight / 2 + 40, 30));
    EXPECT_GT(centre, 0.25f);
    EXPECT_GT(centre, scopedEdges + 0.2f);
    EXPECT_LT(scopedEdges, openEdges - 0.05f) << "the edges were as dark before the scope opened";
}

// The first enemy's weak point pulses: over a stretch of frames its pixel follows its glow, so the
// frame of the strongest glow is visibly brighter there than the frame of the weakest.
TEST_F(GameRenderTest, WeakPointGlowShowsOnTheScreen) {
    RifleLevel* level = StartLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(OpenScope(*level));
    ASSERT_FALSE(level->_enemyManager->Enemies().empty());
    const Actor::Actor& enemy = *level->_enemyManager->Enemies().front();
    ASSERT_FALSE(enemy._weakPoints.empty());
    const Actor::WeakPoint& point = *enemy._weakPoints.front();
    ASSERT_NE(point._model.Get(), nullptr);
    const engine::Material& glow = *point._model->GetMaterials().at(0);

    struct Sample {
        float glow;
        float pixel;
    };
    std::vector<Sample> samples;
    for (int frame = 0; frame < 45; ++frame) {
        const engine::Texture2D picture = Frames(1);
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 at = camera->WorldToScreen(point.GetTransform().Position());
        ASSERT_GT(at.z, 0) << "the weak point is behind the camera";
        // A few pixels beside the centre, off the crosshair that runs through the middle.
        const engine::Color pixel = Mean(picture, static_cast<int>(at.x) + 7, static_cast<int>(at.y) + 7, 2);
        samples.push_back({glow.GetColor("_EmissionColor").g, pixel.g});
    }
    const auto [dimmest, brightest] = std::minmax_element(
        samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.glow < b.glow; });
    ASSERT_GT(brightest->glow - dimmest->glow, 0.3f) << "the glow does not pulse";
    EXPECT_GT(brightest->pixel - dimmest->pixel, 0.15f)
        << "pixel green " << dimmest->pixel << " at the weakest glow, " << brightest->pixel
        << " at the strongest";
}

}  // namespace
}  // namespace sniper::testing
