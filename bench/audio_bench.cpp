// Cost of the mixer: 32 spatial, pitched, looping voices mixed into one 10 ms device buffer
// (goal: at most 0.2 ms), the listener moving between buffers as the camera does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/mixer.h"

namespace {

// The noise comes from a linear congruential generator with a fixed seed, so each run mixes the
// same samples.
std::shared_ptr<const engine::AudioClip> Noise(double seconds) {
    const auto frames = static_cast<size_t>(seconds * engine::AudioClip::kSampleRate);
    std::vector<float> samples(frames);
    uint32_t state = 1;
    for (float& sample : samples) {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; the result lies in
        // [-0.5, 0.5). The first state, 1015568748, gives about -0.26.
        sample = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
    return std::make_shared<engine::AudioClip>(1, std::move(samples));
}

void BM_Mix32SpatialVoices10ms(benchmark::State& state) {
    engine::Mixer mixer;
    const auto clip = Noise(1.0);
    for (int i = 0; i < 32; ++i) {
        engine::VoiceSettings settings;
        settings.spatial = true;
        settings.loop = true;
        // Pitches run from 0.6 to 1.53, so the voices step through the shared clip at different
        // rates.
        settings.pitch = 0.6f + 0.03f * static_cast<float>(i);
        // The voices sit one radian apart on a circle of radius 20 around the listener.
        settings.position = {std::cos(static_cast<float>(i)) * 20, 0, std::sin(static_cast<float>(i)) * 20};
        mixer.Play(clip, settings);
    }
    mixer.SetTimeScale(0.8f);
    constexpr size_t kFrames = engine::Mixer::kSampleRate / 100;
    // Mix gets a frame count, while the buffer needs two floats for each frame.
    std::vector<float> buffer(kFrames * 2);
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        mixer.SetListener({0, 0, 0}, {std::cos(angle), 0, std::sin(angle)});
        mixer.Mix(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_Mix32SpatialVoices10ms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
