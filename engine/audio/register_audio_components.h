#pragma once
// Registers the audio components under the names content files use, and the clip loader for
// files under content/audio/.

namespace engine {

class ComponentRegistry;

/// AudioSource and AudioListener.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
