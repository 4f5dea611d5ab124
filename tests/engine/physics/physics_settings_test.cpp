// Physics set-up from scene data: layer names, layer pairs that never touch, gravity.

#include "engine/physics/physics_settings.h"

#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using SettingsTest = PhysicsTest;

TEST_F(SettingsTest, NamedLayersIgnoredPairsAndGravityApplyAtCreation) {
    auto settingsObject = engine::SceneObject::Create("Physics");
    auto& settings = settingsObject->Add<engine::PhysicsSettings>();
    settings.layers = {{8, "Enemy"}, {9, "Bullet"}};
    settings.ignoredPairs = {{"Enemy", "Default"}, {"9", "Water"}, {"Enemy", "Nowhere"}};
    settings.gravity = {0, -4, 0};
    Scene().Attach(std::move(settingsObject));

    EXPECT_EQ(engine::Physics::LayerFromName("Enemy"), 8);
    EXPECT_TRUE(engine::Physics::IsLayerCollisionIgnored(8, 0));
    EXPECT_TRUE(engine::Physics::IsLayerCollisionIgnored(9, 4)) << "a number or a name names a layer";
    EXPECT_FALSE(engine::Physics::IsLayerCollisionIgnored(8, 9));
    EXPECT_TRUE(tw.Log().Contains("no layer named \"Nowhere\"", engine::LogLevel::Error));
    EXPECT_FLOAT_EQ(engine::Physics::Gravity().y, -4);

    // A kinematic enemy walking into a static trigger on the ignored layer raises nothing; one on
    // a layer that still collides does.
    auto& ground = Box("ground", {0, 0, 5}, {4, 4, 1}, true);
    auto& groundLog = ground.Owner().Add<MessageLog>();
    auto& shell = Box("shell", {0, 0, 5}, {4, 4, 1}, true);
    shell.Owner().SetLayer(9);
    auto& shellLog = shell.Owner().Add<MessageLog>();
    auto& enemy = Sphere("enemy", {0, 0, 0}, 0.5f);
    enemy.Owner().SetLayer(8);
    auto& body = Body(enemy, true);
    body.MoveTo({0, 0, 5});
    Steps(2);
    EXPECT_TRUE(groundLog.lines.empty());
    EXPECT_EQ(shellLog.lines, (std::vector<std::string>{"enter enemy"}));
}

}  // namespace
}  // namespace sniper::testing
