/*
 * Hands scene requests to an installable loader and keeps the list of objects to carry over. Both
 * sit in one State among the current world's statics, so a loader must be installed in that world
 * before LoadScene has any effect.
 */
#include "game/foundation/scene_loading.h"

#include <algorithm>
#include <utility>

#include "engine/loop/world.h"

namespace sniper {

SceneLoading::State& SceneLoading::Get() {
    return engine::World::Current().Statics<State>();
}

void SceneLoading::SetLoader(Loader loader) {
    Get().loader = std::move(loader);
}

void SceneLoading::LoadScene(int buildIndex) {
    // Copied first: the loader replaces the scene and may install another loader meanwhile.
    Loader loader = Get().loader;
    if (loader) loader(buildIndex);
}

void SceneLoading::KeepAcrossLoads(engine::SceneObject& root) {
    auto& kept = Get().kept;
    // Marks whose object is gone are dropped here, on the next marking; until then KeptObjects
    // skips them as it reads.
    std::erase_if(kept, [](const engine::Ref<engine::SceneObject>& ref) { return !ref; });
    if (!IsKept(root)) kept.emplace_back(&root);
}

bool SceneLoading::IsKept(const engine::SceneObject& object) {
    const auto& kept = Get().kept;
    return std::any_of(kept.begin(), kept.end(), [&](const auto& ref) { return ref.Get() == &object; });
}

std::vector<engine::SceneObject*> SceneLoading::KeptObjects() {
    std::vector<engine::SceneObject*> objects;
    for (const auto& ref : Get().kept) {
        if (engine::SceneObject* object = ref.Get()) objects.push_back(object);
    }
    return objects;
}

}  // namespace sniper
