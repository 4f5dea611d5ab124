// The output device through SDL's own drivers, without sound hardware: the dummy driver pulls
// buffers from the mixer as a real device would, and a driver that cannot start leaves the game
// silent with one warning.

#include "engine/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/mixer.h"
#include "engine/log/log.h"
#include "tests/engine/audio/audio_fixture.h"

namespace sniper::testing {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    SdlAudioDeviceTest() : log_(std::make_shared<engine::CaptureSink>()) { engine::Log::AddSink(log_); }
    ~SdlAudioDeviceTest() override {
        engine::Log::RemoveSink(log_);
        unsetenv("SDL_AUDIODRIVER");
    }

    std::shared_ptr<engine::CaptureSink> log_;
};

TEST_F(SdlAudioDeviceTest, TheDeviceThreadMixesTheVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Mixer mixer;
    engine::SdlAudioDevice device(mixer);
    ASSERT_TRUE(device.IsOpen()) << SDL_GetError();
    engine::VoiceSettings settings;
    settings.world = false;
    const engine::VoiceId voice = mixer.Play(Sine(440, 0.02), settings);
    ASSERT_NE(voice, 0u);
    // The clip ends only when the device thread has mixed it through.
    while (mixer.IsPlaying(voice))
        std::this_thread::yield();
    EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 0);
}

TEST_F(SdlAudioDeviceTest, NoDeviceMeansSilenceAndOneWarning) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Mixer mixer;
    engine::SdlAudioDevice device(mixer);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log_->Contains("runs silent", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace sniper::testing
