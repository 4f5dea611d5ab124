/*
 * Logs a warning unless the current world has already seen its key; without a current world
 * nothing is remembered and each call logs.
 */
#include "engine/animation/warn_once.h"

#include <set>

#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

namespace {
struct WarnedKeys {
    std::set<std::string, std::less<>> keys;
};
}  // namespace

void WarnOnce(std::string key, std::string_view message) {
    if (World* world = World::TryCurrent()) {
        auto& warned = world->Statics<WarnedKeys>().keys;
        if (!warned.insert(std::move(key)).second) return;
    }
    Log::Warning(message);
}

}  // namespace engine
