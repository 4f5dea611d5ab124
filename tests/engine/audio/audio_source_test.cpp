// The components in a world: a source plays through the world's mixer, the module tells the
// mixer where the listener and the sources are and the time scale, and a world without the
// module stays silent.

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // The source loops, so it outlasts any measurement unless the test clears the flag. It is not
    // started here: each test calls Play when its clip, position and listener are ready.
    engine::AudioSource& Source(engine::Vec3 position, bool spatial = true) {
        engine::SceneObject& object = tw.Scene().CreateObject("Source");
        object.GetTransform().SetPosition(position);
        auto& source = object.Add<engine::AudioSource>();
        // The cast shares ownership with the fixture's pointer and copies no samples.
        source.clip = std::const_pointer_cast<engine::AudioClip>(Sine(500, 1.0));
        source.spatial = spatial;
        source.loop = true;
        return source;
    }
    engine::AudioListener& Listener(engine::Vec3 position) {
        engine::SceneObject& object = tw.Scene().CreateObject("Camera");
        object.GetTransform().SetPosition(position);
        return object.Add<engine::AudioListener>();
    }

    TestWorld tw;
};

TEST_F(AudioSourceTest, PlaysFromWhereItIsHeard) {
    engine::Mixer& mixer = tw.World().AddModule<engine::AudioModule>(false).GetMixer();
    Listener({10, 0, 0});
    engine::AudioSource& source = Source({5, 0, 0});
    source.Play();
    // The module passes the listener's and the source's places to the mixer during a frame, so one
    // must run before the output is measured.
    tw.Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    const auto left = Pump(mixer, 0.1);
    // With the listener at x = 10, the source at x = 5 is five units to its left, which is channel
    // 0. Energy goes with the square of the amplitude, so a factor of 100 means ten times the
    // level.
    EXPECT_GT(Energy(left, 0), 100 * Energy(left, 1));

    // Play is not called again: the new place has to reach the voice that is already sounding.
    source.GetTransform().SetPosition({15, 0, 0});
    tw.Frames(1);
    const auto right = Pump(mixer, 0.1);
    EXPECT_GT(Energy(right, 1), 100 * Energy(right, 0));

    source.Stop();
    // The stop is carried out while mixing, so a short stretch is pumped before silence is
    // expected.
    Pump(mixer, 0.01);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Energy(Pump(mixer, 0.05)), 0);
}

TEST_F(AudioSourceTest, TimeScaleReachesWorldSourcesOnly) {
    engine::Mixer& mixer = tw.World().AddModule<engine::AudioModule>(false).GetMixer();
    Listener({0, 0, 0});
    engine::AudioSource& world = Source({0, 0, 1});
    engine::AudioSource& flat = Source({0, 0, 1}, false);
    flat.Play();
    tw.Frames(1);
    // A 500 Hz sine crosses zero twice per cycle, so 0.2 s gives about 200 crossings.
    const int normal = ZeroCrossings(Pump(mixer, 0.2));
    tw.Clock().timeScale = 0.25f;
    tw.Frames(1);
    EXPECT_NEAR(ZeroCrossings(Pump(mixer, 0.2)), normal, 2);
    // Crossings are counted on the whole mix, so the flat source must be silent before the world
    // source is measured. At a time scale of 0.25 that one should give about 50.
    flat.Stop();
    world.Play();
    tw.Frames(1);
    EXPECT_NEAR(ZeroCrossings(Pump(mixer, 0.2)), normal / 4, 2);
}

TEST_F(AudioSourceTest, DeactivationStops) {
    engine::Mixer& mixer = tw.World().AddModule<engine::AudioModule>(false).GetMixer();
    engine::SceneObject& object = tw.Scene().CreateObject("Music");
    auto& source = object.Add<engine::AudioSource>();
    EXPECT_FALSE(source.IsPlaying());
    source.clip = std::const_pointer_cast<engine::AudioClip>(Sine(500, 1.0));
    source.loop = true;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    Pump(mixer, 0.01);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, RefreshSendsVolumeAndPitchToThePlayingVoice) {
    engine::Mixer& mixer = tw.World().AddModule<engine::AudioModule>(false).GetMixer();
    engine::AudioSource& source = Source({0, 0, 1}, false);
    source.Play();
    const int normal = ZeroCrossings(Pump(mixer, 0.2));
    // Setting the field alone does not touch the voice. No frame runs in this test, so Refresh is
    // what carries the value over.
    source.pitch = 0.5f;
    source.Refresh();
    EXPECT_NEAR(ZeroCrossings(Pump(mixer, 0.2)), normal / 2, 2);
    source.volume = 0;
    source.Refresh();
    EXPECT_EQ(Energy(Pump(mixer, 0.05)), 0);
    // Volume zero mutes the voice without ending it.
    EXPECT_TRUE(source.IsPlaying());
}

// Headless, the module mixes each frame's time itself, so one-shots end as they would be heard;
// while a device pulls the mixer, only the device does.
TEST_F(AudioSourceTest, WithoutADeviceTheModuleMixesTheFrames) {
    engine::Mixer& mixer = tw.World().AddModule<engine::AudioModule>().GetMixer();
    engine::AudioSource& source = Source({0, 0, 0});
    source.loop = false;
    // Three frames must be shorter than this 0.1 s clip and seven must be longer.
    source.clip = std::const_pointer_cast<engine::AudioClip>(Sine(500, 0.1));
    source.Play();
    tw.Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    tw.Frames(4);
    EXPECT_FALSE(source.IsPlaying());

    // Nothing pulls the mixer from here on, so the clip stays unfinished however many frames pass.
    mixer.SetPulledByDevice(true);
    source.Play();
    tw.Frames(60);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutTheModuleNothingPlays) {
    engine::AudioSource& source = Source({0, 0, 0});
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace sniper::testing
