// The effects' designer records as content files write them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "game/effects/effects_coffee_manager.h"
#include "game/effects/effects_manager.h"
#include "game/effects/level_complete_explosion.h"
#include "game/effects/particle_systems_play.h"
#include "game/setup/game_world.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Writes a content file to a temporary directory, loads it as a template and reads the components
// back. This covers three things at once: field names in the file, references to a child by its
// name, and defaults of fields that the file leaves out.
TEST(EffectsContentTest, ShowEntriesAndCountRangesReadFromAFile) {
    // The component type names in the file must be registered before it is loaded.
    RegisterEverything();
    TempDir content;
    const std::filesystem::path file = content.Path() / "prefabs/effects.json";
    // Opening a file stream does not create missing directories, so prefabs has to exist first.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded. The references name "Burst", which appears further down as a child of
    // the same root.
    std::ofstream(file, std::ios::binary) << R"({"name": "Effects", "components": [
      {"type": "LevelCompleteExplosion", "m_lifetime": 4,
       "m_data": [{"ps": {"ref": "Burst", "type": "ParticleSystem"}, "m_delay": 1.5}]},
      {"type": "ParticleSystemsPlay", "m_data": [{"ps": {"ref": "Burst", "type": "ParticleSystem"}}]},
      {"type": "EffectsManager", "m_moneyCount": {"x": 1, "y": 5}, "m_timeOfEffectFly": 1.25,
       "m_worldMoneyIconPos": [0, 1, 2]},
      {"type": "EffectsCoffeeManager", "particleCount": {"x": 5, "y": 6}}],
      "children": [{"name": "Burst", "components": [{"type": "ParticleSystem"}]}]})";
    engine::WorldOptions options;
    // Makes the relative path given to LoadTemplateFile resolve inside the temporary directory.
    options.contentDir = content.Path();
    engine::World world(options);

    engine::ContentErrors errors;
    auto effects = engine::LoadTemplateFile("prefabs/effects.json", errors);
    ASSERT_TRUE(effects);
    // The message reads errors[0] when the assertion fails, and then the list has at least one
    // entry.
    ASSERT_TRUE(errors.empty()) << errors[0].jsonPath << ": " << errors[0].message;
    const engine::SceneObject& root = effects->Root();
    // The references must resolve to this very component inside the template, so they are compared
    // by address.
    const engine::ParticleSystem* burst = root.Find("Burst")->Get<engine::ParticleSystem>();

    const auto& explosion = *root.Get<LevelCompleteExplosion>();
    EXPECT_FLOAT_EQ(explosion.m_lifetime, 4);
    ASSERT_EQ(explosion.m_data.size(), 1u);
    EXPECT_EQ(explosion.m_data[0].ps.Get(), burst);
    EXPECT_FLOAT_EQ(explosion.m_data[0].m_delay, 1.5f);
    const auto& play = *root.Get<ParticleSystemsPlay>();
    EXPECT_FLOAT_EQ(play.m_lifetime, 5) << "the default stays";
    ASSERT_EQ(play.m_data.size(), 1u);
    EXPECT_EQ(play.m_data[0].ps.Get(), burst);

    const auto& manager = *root.Get<EffectsManager>();
    EXPECT_EQ(manager.m_moneyCount.x, 1);
    EXPECT_EQ(manager.m_moneyCount.y, 5);
    EXPECT_FLOAT_EQ(manager.m_timeOfEffectFly, 1.25f);
    // The file does not set this field, nor particlesSize below, so both show their defaults.
    EXPECT_FLOAT_EQ(manager.m_speedOfFlyToIcon, 3);
    EXPECT_EQ(manager.WorldMoneyIconPos(), (engine::Vec3{0, 1, 2}));
    const auto& coffee = *root.Get<EffectsCoffeeManager>();
    EXPECT_EQ(coffee.particleCount.x, 5);
    EXPECT_EQ(coffee.particleCount.y, 6);
    EXPECT_FLOAT_EQ(coffee.particlesSize, 25);
}

}  // namespace
}  // namespace sniper::testing
