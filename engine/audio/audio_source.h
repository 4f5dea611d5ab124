#pragma once
// AudioSource: plays a clip through the world's mixer. A spatial source is a world sound: it is
// heard from where its object is, relative to the AudioListener, and slows with the time scale.
// A flat one (UI, music) is heard as it is. Without an AudioModule in the world (headless runs
// that want no sound) Play does nothing.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioModule;

class AudioSource : public Behaviour {
public:
    /// Content field "clip" (a file under audio/).
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnCreate = false;
    /// 3D (attenuated, panned, time-scaled) rather than flat.
    bool spatial = true;
    /// "effects" or "music".
    std::string bus = "effects";
    /// Full volume up to here; quieter with the inverse of the distance beyond.
    float minDistance = 1;
    /// No quieter beyond here.
    float maxDistance = 500;

    /// Starts the clip from its beginning (a playing one restarts).
    void Play();
    /// Stops at once, or fades out over `fadeSeconds`.
    void Stop(float fadeSeconds = 0);
    bool IsPlaying() const;
    /// Sends the current volume and pitch to a playing voice.
    void Refresh();

    void Reflect(Fields& fields) override;
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AudioModule;
    Mixer* FindMixer() const;
    VoiceSettings Settings() const;

    VoiceId voice_ = 0;
    int activeSlot_ = -1;  // place in the world's list of active sources
    bool warnedBus_ = false;
};

}  // namespace engine
