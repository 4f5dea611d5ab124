/*
 * Keeps each world's lists of active sources and listeners and brings the mixer up to date from
 * them at the end of a frame. Track and Untrack maintain the lists through the slot stored in each
 * component, and do nothing for a component without a world.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"

namespace engine {

void AudioModule::Track(AudioSource& source) {
    if (World* world = source.GetWorld()) world->Statics<Active>().sources.Add(source, source.activeSlot_);
}

void AudioModule::Untrack(AudioSource& source) {
    if (World* world = source.GetWorld()) world->Statics<Active>().sources.Remove(source.activeSlot_);
}

void AudioModule::Track(AudioListener& listener) {
    if (World* world = listener.GetWorld())
        world->Statics<Active>().listeners.Add(listener, listener.activeSlot_);
}

void AudioModule::Untrack(AudioListener& listener) {
    if (World* world = listener.GetWorld()) world->Statics<Active>().listeners.Remove(listener.activeSlot_);
}

void AudioModule::OnFrameEnd(World& world) {
    Active& active = world.Statics<Active>();
    const auto& listeners = active.listeners.Items();
    // With no active listener the mixer keeps the last pose it was sent.
    if (!listeners.empty()) {
        const Transform& pose = listeners.front()->GetTransform();
        mixer_.SetListener(pose.Position(), pose.Right());
    }
    for (AudioSource* source : active.sources.Items()) {
        if (source->spatial && source->voice_ != 0)
            mixer_.SetPosition(source->voice_, source->GetTransform().Position());
    }
    mixer_.SetTimeScale(world.GetClock().timeScale);
    // A device that pulls from the mixer does the mixing itself; mixing here too would advance the
    // voices twice.
    if (!pumpWithoutDevice_ || mixer_.PulledByDevice()) return;
    constexpr size_t kBlock = Mixer::kSampleRate / 100;
    discard_.resize(kBlock * 2);
    auto frames =
        static_cast<size_t>(static_cast<double>(world.GetClock().realFrameTime) * Mixer::kSampleRate);
    // Mixes in blocks so the scratch buffer stays small; with 480-frame blocks, 1000 frames run as
    // 480, 480 and 40.
    for (; frames > 0; frames -= std::min(frames, kBlock))
        mixer_.Mix(discard_.data(), std::min(frames, kBlock));
}

}  // namespace engine
