#pragma once
// PhysicsSettings: the physics set-up of a scene as designer data — layer names, layer pairs that
// never touch, and gravity — applied when the scene is created.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/types.h"

namespace engine {

class PhysicsSettings final : public Behaviour {
public:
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
};

}  // namespace engine
