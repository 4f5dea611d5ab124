#pragma once
// Helpers for tests that run the real start scene: the managers, the panels and what the
// player sees of them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "game/flow/level.h"
#include "game/flow/main_data.h"
#include "game/ui/generated_ui.h"
#include "game/ui/ui_manager.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {

/// Open as the game means it: an animated panel while its "IsShow" switch is on, any other while
/// its content has unit scale.
inline bool IsOpen(const GeneratedUI::PanelRecord& panel) {
    if (engine::Animator* animator = panel.currentAnimator.Get()) return animator->GetBool("IsShow");
    engine::SceneObject* root = panel.current.Get();
    if (!root || root->ChildCount() == 0) return false;
    return root->Child(0).GetTransform().LocalScale() == engine::Vec3(1, 1, 1);
}

/// The panel's content is drawn at some size (for animated panels once the animation ran).
inline bool IsVisible(const GeneratedUI::PanelRecord& panel) {
    engine::SceneObject* root = panel.current.Get();
    if (!root || root->ChildCount() == 0) return false;
    return root->Child(0).GetTransform().LocalScale().x > 0.5f;
}

/// Number of log lines that contain `fragment`.
inline int CountLines(const engine::CaptureSink& log, std::string_view fragment) {
    int count = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

/// The start scene, loaded and run to the tap-to-start screen.
class StartSceneTest : public ::testing::Test {
protected:
    explicit StartSceneTest(TestWorldOptions options = {}) : world_(std::move(options)) {}

    /// Loads the start scene; with `runFirstFrame` also runs the frame that builds the first
    /// level and opens the tap-to-start panel.
    void Start(bool runFirstFrame = true) {
        ASSERT_TRUE(world_.LoadScene()) << "the start scene has content errors";
        if (runFirstFrame) world_.Frames(1);
    }

    GameTestWorld& World() { return world_; }
    double Now() { return world_.Clock().gameTime; }
    /// Runs frames until the condition holds or `seconds` of game time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = Now() + seconds;
        while (!done()) {
            if (Now() > until) return false;
            world_.Frames(1);
        }
        return true;
    }
    UIManager& Ui() { return *UIManager::Instance(); }
    MainData& Data() { return *MainData::Instance(); }
    std::string LevelName() const {
        Level* level = Level::Instance();
        return level ? level->Owner().Name() : std::string();
    }
    bool ObjectActive(std::string_view name) {
        engine::SceneObject* object = world_.Scene().FindObject(name, true);
        return object && object->IsActiveInScene();
    }

    GameTestWorld world_;
};

}  // namespace sniper::testing
