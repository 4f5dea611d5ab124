/*
 * Connects a component's fields to one mixer voice. Play copies the fields into VoiceSettings and
 * keeps the returned id in `voice_`, through which Stop, IsPlaying and Refresh reach the sound
 * later. The mixer is looked up on every call, so each of them copes with a missing world or
 * module.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_module.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

void AudioSource::Reflect(Fields& fields) {
    fields("clip", clip);
    fields("volume", volume);
    fields("pitch", pitch);
    fields("loop", loop);
    fields("playOnCreate", playOnCreate);
    fields("spatial", spatial);
    fields("bus", bus);
    fields("minDistance", minDistance);
    fields("maxDistance", maxDistance);
}

void AudioSource::OnCreate() {
    if (playOnCreate) Play();
}

void AudioSource::OnActivate() {
    AudioModule::Track(*this);
}

void AudioSource::OnDeactivate() {
    AudioModule::Untrack(*this);
    Stop();
}

Mixer* AudioSource::FindMixer() const {
    World* world = GetWorld();
    AudioModule* module = world ? world->FindModule<AudioModule>() : nullptr;
    return module ? &module->GetMixer() : nullptr;
}

VoiceSettings AudioSource::Settings() const {
    VoiceSettings settings;
    settings.volume = volume;
    settings.pitch = pitch;
    settings.loop = loop;
    settings.spatial = spatial;
    // Only spatial sounds follow the time scale.
    settings.world = spatial;
    settings.minDistance = minDistance;
    settings.maxDistance = maxDistance;
    settings.position = GetTransform().Position();
    // An unknown name leaves the bus that VoiceSettings starts with.
    if (std::optional<AudioBus> named = AudioBusNamed(bus)) settings.bus = *named;
    return settings;
}

void AudioSource::Play() {
    Mixer* mixer = FindMixer();
    if (!mixer || !clip) return;
    if (!AudioBusNamed(bus) && !warnedBus_) {
        warnedBus_ = true;
        Log::Warning(
            "AudioSource on \"{}\": unknown bus \"{}\" (expected music or effects); it plays on effects",
            Owner().Name(), bus);
    }
    // One source holds one voice, so the previous one is stopped before its id is overwritten.
    mixer->Stop(voice_);
    // The id is 0 when the mixer refuses the sound, which IsPlaying reports as not playing.
    voice_ = mixer->Play(clip.Shared(), Settings());
}

void AudioSource::Stop(float fadeSeconds) {
    Mixer* mixer = FindMixer();
    if (mixer) mixer->Stop(voice_, fadeSeconds);
    // During a fade the id is kept, so IsPlaying stays true and the position is still updated
    // until the voice ends.
    if (fadeSeconds <= 0) voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    Mixer* mixer = FindMixer();
    return mixer && voice_ != 0 && mixer->IsPlaying(voice_);
}

void AudioSource::Refresh() {
    Mixer* mixer = FindMixer();
    // Volume and pitch are all that reach a running voice here; changes to fields such as `loop`
    // or `bus` wait for the next Play.
    if (!mixer || !mixer->IsPlaying(voice_)) return;
    mixer->SetVolume(voice_, volume);
    mixer->SetPitch(voice_, pitch);
}

}  // namespace engine
