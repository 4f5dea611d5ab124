// The mixer pumped headless: what is heard of a voice for its volume, bus, place, pitch, the time
// scale, fades and looping, and commands sent from another thread while it mixes.

#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "tests/engine/audio/audio_fixture.h"

namespace sniper::testing {
namespace {

using engine::AudioBus;
using engine::Mixer;
using engine::VoiceSettings;

// A voice outside the world keeps its speed whatever the time scale is, so its level and frequency
// depend only on what the test sets.
VoiceSettings Flat(float volume = 1) {
    VoiceSettings settings;
    settings.volume = volume;
    settings.world = false;
    return settings;
}

// Full level up to distance 1, then falling with the inverse of the distance up to 100, and
// constant beyond that.
VoiceSettings At(engine::Vec3 position) {
    VoiceSettings settings;
    settings.spatial = true;
    settings.minDistance = 1;
    settings.maxDistance = 100;
    settings.position = position;
    return settings;
}

TEST(MixerTest, LevelFollowsVoiceAndBusVolume) {
    struct Case {
        float voice;
        float bus;
        double ratio;  // energy against an untouched voice
    };
    const auto clip = Sine(440, 0.2);
    Mixer reference;
    reference.Play(clip, Flat());
    const double full = Energy(Pump(reference, 0.1));
    // The energy is a divisor below, so a silent reference has to end the test here.
    ASSERT_GT(full, 0.1);
    // The two volumes multiply and energy is the square of the result: 0.5 on a bus at 0.5 gives
    // an amplitude of 0.25 and a ratio of 0.0625.
    for (const Case& c :
         {Case{0, 1, 0}, Case{0.5f, 1, 0.25}, Case{1, 0.5f, 0.25}, Case{0.5f, 0.5f, 0.0625}, Case{1, 0, 0}}) {
        Mixer mixer;
        // Flat names no bus, and the expected ratios hold only if such a voice plays on Effects.
        mixer.SetBusVolume(AudioBus::Effects, c.bus);
        mixer.SetBusVolume(AudioBus::Music, 1);
        mixer.Play(clip, Flat(c.voice));
        EXPECT_NEAR(Energy(Pump(mixer, 0.1)) / full, c.ratio, 1e-4) << c.voice << " on a bus at " << c.bus;
    }
}

TEST(MixerTest, BusVolumeTouchesOnlyItsBus) {
    Mixer mixer;
    mixer.SetBusVolume(AudioBus::Music, 0);
    VoiceSettings music = Flat();
    music.bus = AudioBus::Music;
    mixer.Play(Sine(440, 0.2), music);
    EXPECT_EQ(Energy(Pump(mixer, 0.05)), 0);
    // The muted music voice is still running, so the energy measured next can come only from this
    // second voice on the other bus.
    mixer.Play(Sine(440, 0.2), Flat());
    EXPECT_GT(Energy(Pump(mixer, 0.05)), 0.1);
}

TEST(MixerTest, DistanceAndSideShapeSpatialVoices) {
    const auto clip = Sine(300, 0.2);
    // Each position gets a mixer of its own, so voices from earlier calls do not add to the
    // energy. The second listener vector points to its right.
    auto heard = [&](engine::Vec3 position) {
        Mixer mixer;
        mixer.SetListener({0, 0, 0}, {1, 0, 0});
        mixer.Play(clip, At(position));
        return Pump(mixer, 0.1);
    };
    const double near = Energy(heard({0, 0, 2}));
    // Ten times as far as the near voice, so a tenth of the amplitude and a hundredth of the
    // energy.
    const double far = Energy(heard({0, 0, 20}));
    // Past the maximum distance of 100 the level stops falling, so 400 must sound like 100.
    const double beyondMax = Energy(heard({0, 0, 400}));
    EXPECT_NEAR(far / near, 0.01, 1e-3);  // inverse distance: a tenth of the amplitude
    EXPECT_NEAR(beyondMax / Energy(heard({0, 0, 100})), 1, 1e-3);
    EXPECT_NEAR(Energy(heard({0, 0, 0.5f})), Energy(heard({0, 0, 1})), 1e-6);  // full up to min

    const auto left = heard({-5, 0, 0});
    EXPECT_GT(Energy(left, 0), 100 * Energy(left, 1));
    // This one is half to the side and half ahead, so both channels carry it and the required
    // difference is much smaller than for the voice directly at the left.
    const auto right = heard({5, 0, 5});
    EXPECT_GT(Energy(right, 1), 2 * Energy(right, 0));
}

TEST(MixerTest, ListenerTurnMovesTheSide) {
    Mixer mixer;
    // The right-hand vector now points along negative x, so a voice at x = -5 belongs in channel
    // 1.
    mixer.SetListener({0, 0, 0}, {-1, 0, 0});  // turned around
    mixer.Play(Sine(300, 0.2), At({-5, 0, 0}));
    const auto out = Pump(mixer, 0.1);
    EXPECT_GT(Energy(out, 1), 100 * Energy(out, 0));
}

TEST(MixerTest, PitchAndTimeScaleChangeTheFrequency) {
    struct Case {
        float pitch;
        float timeScale;
        bool world;
        double factor;  // of the clip's frequency
    };
    const auto clip = Sine(1000, 1.0);
    Mixer plain;
    plain.Play(clip, Flat());
    const int base = ZeroCrossings(Pump(plain, 0.25));
    // 1000 Hz over 0.25 s is 250 cycles with two crossings each. The margin of 2 allows for the
    // ends of the stretch.
    ASSERT_NEAR(base, 500, 2);
    // Pitch multiplies the frequency, and the time scale does so only for world voices: pitch 2 at
    // scale 0.25 gives 0.5, about 250 crossings, while a flat voice at the same scale keeps its
    // 500.
    for (const Case& c : {Case{0.5f, 1, false, 0.5}, Case{2, 1, false, 2}, Case{1, 0.25f, true, 0.25},
                          Case{1, 0.25f, false, 1}, Case{2, 0.25f, true, 0.5}}) {
        Mixer mixer;
        mixer.SetTimeScale(c.timeScale);
        VoiceSettings settings = Flat();
        settings.pitch = c.pitch;
        settings.world = c.world;
        mixer.Play(clip, settings);
        EXPECT_NEAR(ZeroCrossings(Pump(mixer, 0.25)), base * c.factor, 3)
            << "pitch " << c.pitch << ", time scale " << c.timeScale << (c.world ? ", world" : ", flat");
    }
}

TEST(MixerTest, FadeOutEndsInSilenceAndFreesTheVoice) {
    Mixer mixer;
    VoiceSettings settings = Flat();
    settings.loop = true;
    const engine::VoiceId voice = mixer.Play(Sine(440, 0.1), settings);
    Pump(mixer, 0.05);
    mixer.Stop(voice, 0.1f);
    const auto fading = Pump(mixer, 0.1);
    // The output is interleaved stereo, so 960 floats are 480 frames, or 10 ms at 48 kHz. The
    // first and last such pieces of the fade are compared.
    const std::vector<float> start(fading.begin(), fading.begin() + 960);
    const std::vector<float> end(fading.end() - 960, fading.end());
    EXPECT_GT(Energy(start), 10 * Energy(end));
    EXPECT_EQ(Energy(Pump(mixer, 0.05)), 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(MixerTest, FadeInRisesAndFadeToHolds) {
    Mixer mixer;
    VoiceSettings settings = Flat();
    settings.loop = true;
    // The first 0.05 s measured lie in the opening quarter of this fade. The 0.2 s pumped after
    // them carry the voice past its end, so the second measurement is at full level.
    settings.fadeInSeconds = 0.2f;
    const engine::VoiceId voice = mixer.Play(Sine(440, 0.1), settings);
    const double first = Energy(Pump(mixer, 0.05));
    Pump(mixer, 0.2);
    const double full = Energy(Pump(mixer, 0.05));
    EXPECT_GT(full, 4 * first);
    mixer.FadeTo(voice, 0, 0.05f);
    // Slightly longer than the 0.05 s fade, so the next stretch has to be exactly silent.
    Pump(mixer, 0.06);
    EXPECT_EQ(Energy(Pump(mixer, 0.05)), 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));  // a fade alone does not stop it
}

TEST(MixerTest, OneShotEndsAndLoopKeepsPlaying) {
    Mixer mixer;
    const engine::VoiceId once = mixer.Play(Sine(440, 0.1), Flat());
    VoiceSettings looping = Flat();
    looping.loop = true;
    const engine::VoiceId loop = mixer.Play(Sine(440, 0.1), looping);
    // Five times the clip's length: the one-shot is long over and the loop has wrapped several
    // times.
    Pump(mixer, 0.5);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_GT(Energy(Pump(mixer, 0.1)), 0.1);
    mixer.Stop(loop);
    Pump(mixer, 0.01);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(MixerTest, RefusesPastItsVoicesAndEmptyClips) {
    Mixer mixer;
    // Play answers 0 when it starts nothing, so 0 is never the id of a playing voice.
    EXPECT_EQ(mixer.Play(nullptr, Flat()), 0u);
    EXPECT_EQ(mixer.Play(std::make_shared<engine::AudioClip>(1, std::vector<float>{}), Flat()), 0u);
    // Looping keeps every slot taken, so the extra Play below cannot find one freed by a clip that
    // ended. The low volume keeps the sum of so many equal voices small.
    VoiceSettings looping = Flat(0.01f);
    looping.loop = true;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        ASSERT_NE(mixer.Play(Sine(440, 0.05), looping), 0u);
    EXPECT_EQ(mixer.Play(Sine(440, 0.05), looping), 0u);
    Pump(mixer, 0.01);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
}

TEST(MixerTest, ValuesThatAreNotNumbersDoNotPoisonTheMix) {
    // Anything added to a NaN is a NaN, so a single bad voice would spoil every sample it is mixed
    // into. The bad values come in by each route: the settings at the start, a later pitch change
    // and the listener.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mixer mixer;
    VoiceSettings bad = At({nan, 0, 1});
    bad.volume = nan;
    bad.minDistance = nan;
    bad.maxDistance = nan;
    bad.fadeInSeconds = nan;
    mixer.Play(Sine(440, 0.2), bad);
    const engine::VoiceId pitched = mixer.Play(Sine(440, 0.2), At({0, 0, 1}));
    mixer.SetPitch(pitched, nan);
    mixer.SetListener({0, nan, 0}, {nan, 0, 0});
    // A flat voice depends on neither the listener nor the bad settings, so it has to come
    // through.
    mixer.Play(Sine(440, 0.2), Flat());
    const auto out = Pump(mixer, 0.05);
    for (float sample : out)
        ASSERT_TRUE(std::isfinite(sample));
    EXPECT_GT(Energy(out), 0.01);  // the sound with good values is still heard
}

// The game thread plays, moves and stops voices while the audio thread mixes; every voice must
// end up stopped, the output stay finite, and no clip be freed under the mixer (the game side
// holds them).
TEST(MixerTest, CommandsFromAnotherThreadWhileMixing) {
    Mixer mixer;
    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        // 480 stereo frames, two floats each.
        std::vector<float> buffer(480 * 2);
        while (!done.load()) {
            mixer.Mix(buffer.data(), 480);
            for (float sample : buffer) {
                if (!std::isfinite(sample)) finite = false;
            }
        }
    });
    std::vector<engine::VoiceId> voices;
    for (int round = 0; round < 2000; ++round) {
        VoiceSettings settings = At({static_cast<float>(round % 7), 0, 3});
        settings.loop = round % 3 == 0;
        // Play may refuse with 0 when the voices are used up, so only real ids are kept.
        if (engine::VoiceId voice = mixer.Play(Sine(200 + round % 50, 0.01), settings))
            voices.push_back(voice);
        mixer.SetListener({0, 0, static_cast<float>(round % 5)}, {1, 0, 0});
        mixer.SetTimeScale(round % 2 ? 0.5f : 1);
        // The list is held to 20 ids. The oldest is stopped with a 10 ms fade on odd rounds and
        // without one on even rounds.
        if (voices.size() > 20) {
            mixer.Stop(voices.front(), round % 2 ? 0.01f : 0);
            voices.erase(voices.begin());
        }
        // One-shots that have already ended stay in the list, so moves for voices that no longer
        // exist are sent as well.
        for (engine::VoiceId voice : voices)
            mixer.SetPosition(voice, {0, 1, static_cast<float>(round % 9)});
    }
    // Sent again until heard: a full queue drops commands rather than block the game.
    while (mixer.PlayingCount() > 0) {
        for (engine::VoiceId voice : voices)
            mixer.Stop(voice);
        std::this_thread::yield();
    }
    // Set only after the loop above, because stops are carried out by mixing and the audio thread
    // must keep running until then. The join comes before the result is read and before the mixer
    // goes out of scope.
    done = true;
    audio.join();
    EXPECT_TRUE(finite);
}

}  // namespace
}  // namespace sniper::testing
