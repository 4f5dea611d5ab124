/*
 * Connects audio to the data layer: content can name the two components, and the loader turns a
 * request's bytes into an AudioClip.
 */
#include "engine/audio/register_audio_components.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/data/asset_store.h"
#include "engine/data/component_registry.h"
#include "engine/data/content_error.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
    AssetStore::RegisterLoader(typeid(AudioClip), [](const LoadRequest& request, ContentErrors& errors) {
        std::string problem;
        std::shared_ptr<AudioClip> clip = DecodeWav(
            {reinterpret_cast<const uint8_t*>(request.bytes.data()), request.bytes.size()}, &problem);
        // A failed decode still returns a null asset; the decoder's message, filed under the
        // request's path, tells why.
        if (!clip) ReportContentError(errors, std::string(request.path), "", problem);
        return std::shared_ptr<Asset>(clip);
    });
    AssetStore::RegisterContentFolder("audio", typeid(AudioClip));
}

}  // namespace engine
