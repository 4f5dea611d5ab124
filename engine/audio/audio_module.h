#pragma once
// AudioModule: owns the world's mixer and, at the end of each frame, sends it what the game
// thread knows: the listener's pose, where the spatial sources are, the time scale. A window run
// connects a device to GetMixer(). Without a device the module mixes each frame's real time itself
// into nothing, so that voices still end and the command queue never fills; tests that pump the
// mixer by hand turn that off.

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/active_list.h"
#include "engine/loop/world_module.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioModule : public WorldModule {
public:
    explicit AudioModule(bool pumpWithoutDevice = true) : pumpWithoutDevice_(pumpWithoutDevice) {}

    void OnFrameEnd(World& world) override;

    Mixer& GetMixer() { return mixer_; }

    /// The active sources and listeners of a world.
    struct Active {
        ActiveList<AudioSource> sources;
        ActiveList<AudioListener> listeners;
    };
    static void Track(AudioSource& source);
    static void Untrack(AudioSource& source);
    static void Track(AudioListener& listener);
    static void Untrack(AudioListener& listener);

private:
    Mixer mixer_;
    bool pumpWithoutDevice_;
    std::vector<float> discard_;
};

}  // namespace engine
