/*
 * Enters the listener in its world's active list while it is active.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_module.h"

namespace engine {

void AudioListener::OnActivate() {
    AudioModule::Track(*this);
}

void AudioListener::OnDeactivate() {
    AudioModule::Untrack(*this);
}

}  // namespace engine
