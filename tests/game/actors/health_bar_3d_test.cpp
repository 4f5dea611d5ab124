/*
 * Checks how a health bar turns a hit point count into a row of blocks, and how it reacts to a
 * template that holds no block. Both tests drive the bar through UpdateVisualHP and read back its
 * blocks or the error log.
 */
#include "game/actors/health_bar_3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/data/template.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {

namespace {

using HealthBar3DTest = ActorFixture;

TEST_F(HealthBar3DTest, GrowsToTheLargestHealthShownAndShowsLostPointsEmpty) {
    engine::SceneObject& object = Object("Bar");
    engine::SceneObject& container = Object("Row", {}, &object);
    auto& bar = object.Add<HealthBar3D>();
    bar._container = &container.GetTransform();
    bar._healthBlock = HealthBlockTemplate();
    bar._blockSpacing = {0.5f, 0, 0};

    struct Step {
        int hp;
        std::vector<bool> shown;
    };
    // The steps run on one bar, so their order matters: 2 then 3 grows the row, and 1 keeps all
    // three blocks with just the first shown. A count of -2 looks the same as 0.
    const Step steps[] = {
        {2, {true, true}},          {3, {true, true, true}},     {1, {true, false, false}},
        {0, {false, false, false}}, {-2, {false, false, false}},
    };
    for (const Step& step : steps) {
        bar.UpdateVisualHP(step.hp);
        EXPECT_EQ(Shown(bar), step.shown) << step.hp;
    }
    ASSERT_EQ(container.ChildCount(), 3);
    // Block i sits at 0.5 * i along x, which puts the three at 0, 0.5 and 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(container.Child(i).GetTransform().LocalPosition(), engine::Vec3(0.5f * i, 0, 0)) << i;
    }
}

TEST_F(HealthBar3DTest, ATemplateWithoutABlockIsReportedAndAddsNothing) {
    auto& bar = Object("Bar").Add<HealthBar3D>();
    bar._healthBlock = engine::AssetRef<engine::Template>(
        std::make_shared<engine::Template>(engine::SceneObject::Create("NotABlock")));
    bar.UpdateVisualHP(3);
    EXPECT_TRUE(bar.Blocks().empty());
    EXPECT_TRUE(tw.Log().Contains("has no HealthBlock", engine::LogLevel::Error));
}

}  // namespace
}  // namespace sniper::testing
