#pragma once
// PhysicsLayers: the layer names and the layer collision matrix of one world. Kept in the world's
// Statics, so every test world starts from the defaults.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/physics/layer_mask.h"

namespace engine {

class PhysicsLayers {
public:
    PhysicsLayers();

    /// The running world's table, or a shared default table when no world runs.
    static PhysicsLayers& Current();

    /// Names layer `layer` (0 … 31); an empty name clears it.
    void SetName(int layer, std::string name);
    /// "" for an unnamed or out-of-range layer.
    const std::string& Name(int layer) const;
    /// The layer with this name, or -1.
    int FromName(std::string_view name) const;

    /// Stops (or restarts) contacts between the two layers, both ways.
    void IgnoreCollision(int a, int b, bool ignore);
    bool IsCollisionIgnored(int a, int b) const;
    /// Layers that layer `layer` makes contacts with.
    LayerMask CollidesWith(int layer) const;
    /// Bumps whenever the collision matrix changes.
    uint64_t Version() const { return version_; }

private:
    std::array<std::string, LayerMask::kLayerCount> names_;
    std::array<uint32_t, LayerMask::kLayerCount> collides_;
    uint64_t version_ = 1;
};

}  // namespace engine
