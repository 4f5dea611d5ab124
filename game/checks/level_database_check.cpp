/*
 * Builds the start scene from its file, takes the level database and physics settings from it, and
 * hands each listed level to CheckLevel with one layer table for all. A scene that cannot be
 * built, or that has no database, gives 0 and no finding.
 */
#include "game/checks/level_database_check.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/asset_store.h"
#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_settings.h"
#include "game/checks/level_check.h"
#include "game/flow/editor_database.h"

namespace sniper::checks {

namespace {

// The roots are tried in order and the first match is taken; null when no root has one.
template <class T>
T* FindInRoots(const std::vector<std::unique_ptr<engine::SceneObject>>& roots) {
    for (const auto& root : roots) {
        if (T* found = root->GetInChildren<T>(true)) return found;
    }
    return nullptr;
}

// A layer by name, or by the number it spells, as the physics settings read it.
int ResolveLayer(const engine::PhysicsLayers& layers, const std::string& text) {
    if (int named = layers.FromName(text); named >= 0) return named;
    // Only a number that fills the whole text counts: "12" gives 12 if it is below the layer
    // count, while "12a" stops at the letter and gives -1, as does any negative number.
    int number = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const bool whole = error == std::errc{} && end == text.data() + text.size();
    return whole && number >= 0 && number < engine::LayerMask::kLayerCount ? number : -1;
}

// The table the scene's physics settings make when the game starts (without them, the defaults).
engine::PhysicsLayers LayersOf(const engine::PhysicsSettings* settings) {
    engine::PhysicsLayers layers;
    if (!settings) return layers;
    // The names must be in the table before the pairs are read, since a pair may refer to a layer
    // by name.
    for (const auto& entry : settings->layers)
        layers.SetName(entry.layer, entry.name);
    for (const auto& pair : settings->ignoredPairs) {
        const int a = ResolveLayer(layers, pair.a);
        const int b = ResolveLayer(layers, pair.b);
        // A pair with a side that cannot be resolved is dropped, and its layers go on touching.
        if (a >= 0 && b >= 0) layers.IgnoreCollision(a, b, true);
    }
    return layers;
}

}  // namespace

int CheckLevelDatabase(const std::filesystem::path& contentDir, std::string_view startScene,
                       LevelFindings& findings) {
    // Component constructors may look for the running world.
    std::unique_ptr<engine::World> scratch;
    // A world is made only when none is running. It is declared before the store and the roots, so
    // it is destroyed after them and is still there while the scene's components are torn down.
    if (!engine::World::TryCurrent()) {
        engine::WorldOptions options;
        options.contentDir = contentDir;
        scratch = std::make_unique<engine::World>(options);
    }
    const std::optional<std::string> scene = engine::AssetStore::NormalizePath(startScene);
    if (!scene) return 0;
    engine::AssetStore store(contentDir);
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    // The content checker has reported what is wrong with the files.
    engine::ContentErrors fileErrors;
    if (!engine::BuildSceneFile(*scene, store, roots, fileErrors)) return 0;
    const EditorDatabase* database = FindInRoots<EditorDatabase>(roots);
    if (!database) return 0;
    const engine::PhysicsLayers layers = LayersOf(FindInRoots<engine::PhysicsSettings>(roots));
    int checked = 0;
    for (const engine::LazyAssetRef<engine::Template>& level : database->levelDatas) {
        // An empty entry is left out of the returned count as well.
        if (!level) continue;
        CheckLevel(*level, layers, findings);
        ++checked;
    }
    return checked;
}

}  // namespace sniper::checks
