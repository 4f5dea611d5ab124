#include "engine/storage/preferences.h"

#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

namespace {
struct WorldPreferences {
    std::unique_ptr<PrefsStore> store;
};
}  // namespace

PrefsStore& Preferences() {
    World& world = World::Current();
    auto& holder = world.Statics<WorldPreferences>();
    if (!holder.store) {
        const auto& dataDir = world.Options().dataDir;
        if (!dataDir.empty()) {
            std::string error;
            holder.store = PrefsStore::Open(dataDir / kPreferencesFile, &error);
            if (!holder.store) Log::Error("Preferences: {}; progress of this run will not be kept", error);
        }
        if (!holder.store) holder.store = PrefsStore::OpenInMemory();
    }
    return *holder.store;
}

}  // namespace engine
