#pragma once
// PhysicsSettings: the physics set-up of a scene as designer data — layer names, layer pairs that
// never touch, and gravity — applied when the scene is created.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/data/layer_names.h"
#include "engine/math/types.h"

namespace engine {

class AssetStore;

class PhysicsSettings final : public Behaviour {
public:
    /// The file that declares the project's layer names. Content files may name a layer it declares
    /// before any scene has applied it, whichever file is read first.
    static constexpr std::string_view kProjectFile = "prefabs/physics_settings.json";

    struct LayerName {
        int layer = 0;
        std::string name;
        void Reflect(Fields& f);
    };
    /// Two layers (by name, or by number written as text) whose colliders never touch.
    struct IgnoredPair {
        std::string a;
        std::string b;
        void Reflect(Fields& f);
    };

    std::vector<LayerName> layers;
    std::vector<IgnoredPair> ignoredPairs;
    /// m/s².
    Vec3 gravity{0, -9.81f, 0};

    void OnCreate() override;
    void Reflect(Fields& f) override;

    /// The layer named `text`, or the number it spells; -1 (and an error in the log) otherwise.
    static int ResolveLayer(const std::string& text);

    /// The layers content may name (the data layer's layer lookup): the running world's names, and
    /// over them those that kProjectFile under the store's content folder declares.
    static std::vector<NamedLayer> ContentLayers(AssetStore* store, ContentErrors& errors);
};

}  // namespace engine
