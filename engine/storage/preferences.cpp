/*
 * Keeps one store in the current world's statics and returns that same store on later calls.
 */
#include "engine/storage/preferences.h"

#include "engine/loop/world.h"

namespace engine {

namespace {
struct WorldPreferences {
    DataFolderStore opened;
};
}  // namespace

PrefsStore& Preferences() {
    World& world = World::Current();
    auto& holder = world.Statics<WorldPreferences>();
    if (!holder.opened.store) {
        const auto& dataDir = world.Options().dataDir;
        if (!dataDir.empty()) holder.opened = OpenDataFolderStore(dataDir);
        // Reached without a data folder too; `saves` then keeps its default, false.
        if (!holder.opened.store) holder.opened.store = PrefsStore::OpenInMemory();
    }
    return *holder.opened.store;
}

}  // namespace engine
