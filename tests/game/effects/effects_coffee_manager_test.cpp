/*
 * Plays the effect of EffectsCoffeeManager and checks the particles themselves. PlayEffect emits a
 * random number of them from one start point; after a short drift each is given a new lifetime and
 * the velocity that brings it to the icon as that lifetime ends. The tests read the live particles
 * from rewardPS, so nothing else may emit into that system.
 */
#include "game/effects/effects_coffee_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "tests/game/effects/effects_fixture.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

class EffectsCoffeeManagerTest : public EffectsFixture {
protected:
    EffectsCoffeeManagerTest() {
        Object("Camera").Add<engine::Camera>();
        engine::SceneObject& object = Object("Reward");
        engine::ParticleSystem& ps = System(object);
        // With no emission of its own, the system holds just the particles that PlayEffect adds.
        ps.emission.rateOverTime = 0;
        ps.main.simulationSpace = engine::ParticleSimulationSpace::World;
        ps.main.startSpeed = 0;
        coffee = &object.Add<EffectsCoffeeManager>();
        coffee->aspectTr = &Object("Aspect", {2, 0, 0}).GetTransform();
        engine::SceneObject& icon = Object("Icon", {40, 300, 0});
        coffee->energyIconTr = &icon.Add<engine::UiRect>();
    }

    EffectsCoffeeManager* coffee = nullptr;
};

TEST_F(EffectsCoffeeManagerTest, EmitsFromTheScreenCentreAndTurnsEveryParticleToTheIcon) {
    // The fixture does not set rewardPS; the manager has to find the system on its own object.
    ASSERT_EQ(coffee->rewardPS.Get(), coffee->Owner().Get<engine::ParticleSystem>());
    coffee->particleCount = {5, 6};
    coffee->PlayEffect();
    engine::ParticleSystem& ps = *coffee->rewardPS;
    EXPECT_TRUE(ps.IsPlaying());
    ASSERT_EQ(ps.ParticleCount(), 5) << "the upper bound is left out";
    const engine::Camera& camera = *engine::Camera::Main();
    // The x scale of the aspect transform is 2, hence the factor 0.5: a width of 1000 would give x
    // = 1000 / 2 / 2 = 250.
    const Vec3 start{camera.PixelWidth() / 2.0f * 0.5f, camera.PixelHeight() / 2.0f / 1.8f, 0};
    for (const engine::Particle& p : ps.Particles()) {
        EXPECT_NEAR(glm::length(p.position - start), 0, 1e-3);
        EXPECT_FLOAT_EQ(p.startLifetime, 1000);
        EXPECT_FLOAT_EQ(p.startSize, 25);
        EXPECT_LE(glm::length(p.velocity), 30 + 1e-3);
    }

    // A remaining lifetime within 0.1 of 12 means that the turn came between 0.35 and 0.45 seconds
    // after the start.
    tw.Seconds(0.45);
    const Vec3 icon = coffee->energyIconTr->GetTransform().Position();
    ASSERT_EQ(coffee->particles.size(), 5u);
    for (const engine::Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.remainingLifetime, 12, 0.1f);
        // Velocity taken when they turned: (icon - position x a) / a / 12, with a = 2.
        const Vec3 back = p.position - p.velocity * (12 - p.remainingLifetime);
        // The particle has flown for 12 minus its remaining lifetime since the turn. Stepping back
        // by that time gives the position from which the velocity was worked out.
        EXPECT_NEAR(glm::length(p.velocity - (icon - back * 2.0f) / 2.0f / 12.0f), 0, 1e-2);
    }
}

TEST_F(EffectsCoffeeManagerTest, ParticleCountsDrawFromTheLowerBoundUpToButNotTheUpper) {
    coffee->particleCount = {2, 5};
    // Indexed by count, 0 to 5. If 2, 3 and 4 are equally likely, the chance that 30 runs miss a
    // given one is about five in a million.
    std::vector<int> seen(6, 0);
    for (int run = 0; run < 30; ++run) {
        // Particles of the previous run are still alive and would be counted again.
        coffee->rewardPS->Clear();
        coffee->PlayEffect();
        const int count = coffee->rewardPS->ParticleCount();
        ASSERT_GE(count, 2);
        ASSERT_LT(count, 5);
        ++seen[count];
    }
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[4], 0);
}

}  // namespace
}  // namespace sniper::testing
