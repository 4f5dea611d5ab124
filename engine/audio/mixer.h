#pragma once
// Mixer: plays clips as voices into a stereo float buffer. The game thread calls the public
// methods (Play, Stop, Set*); they become commands in a lock-free queue that Mix, on the audio
// thread, applies before each buffer. Voice state lives only on the audio side; what the game
// learns back (a voice ended) comes through a second queue. The game side keeps each playing
// clip alive, so the audio thread never frees memory.
//
// World voices follow the time scale as a pitch factor and, when spatial, the listener: inverse
// distance between min and max distance, equal-power pan from the listener's right. Flat voices
// (UI, music) ignore both.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/spsc_queue.h"
#include "engine/math/types.h"

namespace engine {

enum class AudioBus : uint8_t { Music, Effects };
inline constexpr int kAudioBusCount = 2;
/// "music" or "effects"; nullopt for another name.
std::optional<AudioBus> AudioBusNamed(std::string_view name);

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    /// Attenuated and panned from the listener.
    bool spatial = false;
    /// Follows the world's time scale (game sounds; not UI or music).
    bool world = true;
    AudioBus bus = AudioBus::Effects;
    float minDistance = 1;
    float maxDistance = 500;
    Vec3 position{0, 0, 0};
    /// Seconds to fade in from silence; 0 starts at full volume.
    float fadeInSeconds = 0;
};

using VoiceId = uint32_t;

class Mixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kMaxVoices = 64;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Game thread.
    /// 0 when the clip is empty or the mixer is overloaded (logged once).
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    /// Stops at once, or fades out over `fadeSeconds` and then stops.
    void Stop(VoiceId voice, float fadeSeconds = 0);
    /// Ramps the voice's volume to `volume` over `seconds`.
    void FadeTo(VoiceId voice, float volume, float seconds);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetPosition(VoiceId voice, Vec3 position);
    void SetListener(Vec3 position, Vec3 right);
    void SetBusVolume(AudioBus bus, float volume);
    /// The pitch factor of world voices (the world's time scale).
    void SetTimeScale(float timeScale);
    /// Whether the voice was started and the audio side has not reported its end.
    bool IsPlaying(VoiceId voice);
    /// Voices the game side holds as playing.
    size_t PlayingCount();

    // Audio thread.
    /// Writes `frames` stereo frames (interleaved L, R) to `out`.
    void Mix(float* out, size_t frames);
    /// Set by an output device while its thread calls Mix; nobody else may call Mix then.
    void SetPulledByDevice(bool pulled) { pulledByDevice_.store(pulled); }
    bool PulledByDevice() const { return pulledByDevice_.load(); }
    /// Voices alive on the audio side as of the last Mix (readable from any thread).
    int ActiveVoices() const { return activeVoices_.load(std::memory_order_relaxed); }

private:
    enum class Op : uint8_t { Play, Stop, Fade, Volume, Pitch, Position, Listener, BusVolume, TimeScale };
    struct Command {
        Op op = Op::Play;
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        float a = 0;
        float b = 0;
        Vec3 vector{0, 0, 0};
        Vec3 vector2{0, 0, 0};
    };
    struct Voice {
        VoiceId id = 0;  // 0: free
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        double cursor = 0;
        float gain = 1;  // the fade's current level
        float gainTarget = 1;
        float gainStep = 0;  // per frame, towards the target
        bool stopAtTarget = false;
    };

    void Send(const Command& command);
    void DrainEnded();
    void Apply(const Command& command);
    Voice* Find(VoiceId id);
    void MixVoice(Voice& voice, float* out, size_t frames);
    void StartFade(Voice& voice, float target, float seconds, bool stop);

    // Game side.
    SpscQueue<Command, 1024> commands_;
    SpscQueue<VoiceId, 256> ended_;
    std::unordered_map<VoiceId, std::shared_ptr<const AudioClip>> playing_;
    VoiceId nextId_ = 1;
    bool warnedFull_ = false;

    // Audio side.
    std::array<Voice, kMaxVoices> voices_{};
    std::array<float, kAudioBusCount> busVolume_{1, 1};
    Vec3 listenerPosition_{0, 0, 0};
    Vec3 listenerRight_{1, 0, 0};
    float timeScale_ = 1;
    std::atomic<int> activeVoices_{0};
    std::atomic<bool> pulledByDevice_{false};
};

}  // namespace engine
