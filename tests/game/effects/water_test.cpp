/*
 * Drops balls into trigger volumes and checks Water's response: a ball with a SplashCreator leaves
 * a copy of the splash template and starts the camera shake, a ball without one does neither. The
 * fixture prepares the template and the shake, and WaterAt hands the template to the volume, so a
 * test places its water before it drops a ball. Results are read from the number of root objects
 * named like the copy and from the shake's isShaking flag.
 */
#include "game/effects/water.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/actors/camera_shake.h"
#include "game/effects/effect_copies.h"
#include "game/effects/splash_creator.h"
#include "tests/game/effects/effects_fixture.h"

namespace sniper::testing {
namespace {

class WaterTest : public EffectsFixture {
protected:
    // Longer than the fall from one volume to the next, so the second splash arrives while the
    // first shake still runs.
    static constexpr float kShakeSeconds = 1.0f;

    WaterTest() {
        auto root = engine::SceneObject::Create("Splash");
        auto& ps = root->Add<engine::ParticleSystem>();
        ps.main.looping = false;
        ps.main.duration = 0.5f;
        ps.main.startLifetime = 0.5f;
        splash = MakeTemplate(std::move(root));
        engine::SceneObject& cameras = Object("Cameras");
        engine::SceneObject& main = Object("Main", {}, &cameras);
        shake = &cameras.Add<CameraShake>();
        shake->targets.emplace_back(&main.GetTransform());
        shake->duration = kShakeSeconds;
        shake->magnitude = 0.1f;
    }

    /// A flat water volume 10 x 1 x 10 centred at `position`.
    Water& WaterAt(engine::Vec3 position) {
        engine::SceneObject& object = Object("Water", position);
        // Kept inactive while it is put together, so Water becomes active with its trigger box and
        // splash template already in place.
        object.SetActive(false);
        auto& box = object.Add<engine::BoxCollider>();
        box.SetSize({10, 1, 10});
        box.SetTrigger(true);
        auto& water = object.Add<Water>();
        water._splashVFX = splash;
        object.SetActive(true);
        return water;
    }

    /// A ball dropped from `position`, marked to splash or not.
    engine::SceneObject& Drop(engine::Vec3 position, bool splashes) {
        engine::SceneObject& object = Object("Ball", position);
        object.Add<engine::SphereCollider>().SetRadius(0.5f);
        object.Add<engine::RigidBody>();
        if (splashes) object.Add<SplashCreator>();
        return object;
    }

    /// Runs frames until `done` or `frames` frames have run; the frames run.
    int RunUntil(const std::function<bool()>& done, int frames) {
        int run = 0;
        // Reaching the limit is not reported as a failure, so callers check the condition again
        // afterwards.
        while (!done() && run < frames) {
            tw.Frames(1);
            ++run;
        }
        return run;
    }

    engine::AssetRef<engine::Template> splash;
    CameraShake* shake = nullptr;
};

TEST_F(WaterTest, AMarkedObjectThroughTwoVolumesSplashesTwiceAndShakesOnce) {
    WaterAt({0, 5, 0});
    WaterAt({0, 0, 0});
    Drop({2, 8, 1}, true);
    RunUntil([&] { return CountRoots("Splash(Clone)") == 1; }, 300);
    ASSERT_EQ(CountRoots("Splash(Clone)"), 1);
    ASSERT_TRUE(shake->isShaking);
    // The first splash sits on the upper volume's top face, under the ball, unturned.
    engine::SceneObject* first = tw.Scene().FindObject("Splash(Clone)");
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->GetTransform().Position().x, 2, 1e-4);
    EXPECT_NEAR(first->GetTransform().Position().y, 5.5, 1e-4);
    EXPECT_NEAR(first->GetTransform().Position().z, 1, 1e-4);
    EXPECT_EQ(first->GetTransform().Rotation(), engine::kIdentity);

    const int framesToSecond = RunUntil([&] { return CountRoots("Splash(Clone)") == 2; }, 300);
    EXPECT_EQ(CountRoots("Splash(Clone)"), 2);
    // Beyond 60 frames the first shake would be over, and the check below would say nothing about
    // overlapping shakes.
    EXPECT_LT(framesToSecond, 60);
    // The second shake was dropped: the first one ends at its own length.
    const int shakingAfter = RunUntil([&] { return !shake->isShaking; }, 300);
    // Had the second splash restarted the shake, the sum would be framesToSecond + 60 instead of
    // about 60.
    EXPECT_NEAR(framesToSecond + shakingAfter, 60, 2);
}

TEST_F(WaterTest, AnUnmarkedObjectMakesNoSplash) {
    WaterAt({0, 0, 0});
    Drop({0, 3, 0}, false);
    // The ball's underside starts at 2.5 and the water's top is at 0.5, so two seconds are ample
    // for the fall.
    tw.Frames(120);
    EXPECT_EQ(CountRoots("Splash(Clone)"), 0);
    EXPECT_FALSE(shake->isShaking);
}

TEST_F(WaterTest, ASplashGoesAfterItsSystemHasPlayedOrWithTheLevel) {
    WaterAt({0, 0, 0});
    Drop({0, 3, 0}, true);
    RunUntil([&] { return CountRoots("Splash(Clone)") == 1; }, 300);
    ASSERT_EQ(CountRoots("Splash(Clone)"), 1);
    // Its time is one cycle and the last particles' lifetime: 1 s.
    tw.Frames(55);
    EXPECT_EQ(CountRoots("Splash(Clone)"), 1);
    tw.Frames(10);
    EXPECT_EQ(CountRoots("Splash(Clone)"), 0);

    Drop({3, 3, 0}, true);
    RunUntil([&] { return CountRoots("Splash(Clone)") == 1; }, 300);
    ASSERT_EQ(CountRoots("Splash(Clone)"), 1);
    // This splash is far younger than its one second, so its disappearance comes from DestroyAll
    // and not from its own time running out.
    EffectCopies::DestroyAll();
    tw.Frames(1);
    EXPECT_EQ(CountRoots("Splash(Clone)"), 0);
    EXPECT_EQ(EffectCopies::LiveCount(), 0);
}

}  // namespace
}  // namespace sniper::testing
