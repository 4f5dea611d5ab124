/*
 * Carries layer names, ignored layer pairs and gravity from a settings component into the running
 * world's physics when the component is created. It also lists the named layers for content work,
 * laying those declared in the project file over the running world's.
 */
#include "engine/physics/physics_settings.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "engine/core/fields.h"
#include "engine/data/asset_store.h"
#include "engine/data/template.h"
#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_layers.h"

namespace engine {

// Arrays sized by one constant are indexed with numbers checked against the other.
static_assert(LayerMask::kLayerCount == kLayerCount);

namespace {

// Walks the object first and then its children, so when two entries name the same layer the later
// one wins. Numbers out of range are skipped silently here.
void DeclaredLayers(const SceneObject& object, std::array<std::string, kLayerCount>& names) {
    for (const auto& component : object.Components()) {
        if (const auto* settings = dynamic_cast<const PhysicsSettings*>(component.get())) {
            for (const PhysicsSettings::LayerName& entry : settings->layers) {
                if (entry.layer >= 0 && entry.layer < kLayerCount) names[entry.layer] = entry.name;
            }
        }
    }
    for (const auto& child : object.Children())
        DeclaredLayers(*child, names);
}

}  // namespace

void PhysicsSettings::LayerName::Reflect(Fields& f) {
    f("layer", layer);
    f("name", name);
}

void PhysicsSettings::IgnoredPair::Reflect(Fields& f) {
    f("a", a);
    f("b", b);
}

// Names go first, so a layer called "7" wins over layer number 7. A number must fill the whole
// text and be in range: "12" gives 12, while "12a" and "32" are logged and give -1.
int PhysicsSettings::ResolveLayer(const std::string& text) {
    int layer = Physics::LayerFromName(text);
    if (layer >= 0) return layer;
    int number = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc{} && end == text.data() + text.size() && number >= 0 &&
        number < LayerMask::kLayerCount) {
        return number;
    }
    Log::Error("PhysicsSettings: no layer named \"{}\"", text);
    return -1;
}

std::vector<NamedLayer> PhysicsSettings::ContentLayers(AssetStore* store, ContentErrors& errors) {
    std::array<std::string, kLayerCount> names;
    const PhysicsLayers& running = PhysicsLayers::Current();
    for (int layer = 0; layer < kLayerCount; ++layer)
        names[layer] = running.Name(layer);
    // A content folder without the file (a test's) has only the running names; asking the store
    // for it would report it missing.
    std::error_code ec;
    // The error code overload makes a failed file check read as false instead of throwing.
    if (store && std::filesystem::is_regular_file(store->ContentDir() / kProjectFile, ec)) {
        if (AssetRef<Template> project = store->Load<Template>(kProjectFile, errors))
            DeclaredLayers(project->Root(), names);
    }
    std::vector<NamedLayer> named;
    // The result is in ascending layer order, without the unnamed layers.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (!names[layer].empty()) named.push_back({layer, std::move(names[layer])});
    }
    return named;
}

// Names are set before the pairs are resolved, since a pair may refer to a layer named just above.
// A bad entry is dropped alone and the rest still apply.
void PhysicsSettings::OnCreate() {
    for (const LayerName& entry : layers) {
        if (entry.layer < 0 || entry.layer >= LayerMask::kLayerCount) {
            Log::Error("PhysicsSettings: layer {} is outside 0..{}", entry.layer, LayerMask::kLayerCount - 1);
            continue;
        }
        Physics::SetLayerName(entry.layer, entry.name);
    }
    for (const IgnoredPair& pair : ignoredPairs) {
        int a = ResolveLayer(pair.a);
        int b = ResolveLayer(pair.b);
        if (a >= 0 && b >= 0) Physics::IgnoreLayerCollision(a, b, true);
    }
    Physics::SetGravity(gravity);
}

void PhysicsSettings::Reflect(Fields& f) {
    f("layers", layers);
    f("ignoredPairs", ignoredPairs);
    f("gravity", gravity);
}

}  // namespace engine
