#pragma once
// LayerMask: a set of the 32 scene-object layers, used to pick what a ray or overlap query sees.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    /// Bit i set: layer i is in the set.
    uint32_t bits = 0;

    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u};
    }
    /// The named layers of the running world; unknown names are left out.
    static LayerMask FromNames(std::initializer_list<std::string_view> names);

    static const LayerMask All;
    static const LayerMask None;
    /// Every layer but "Ignore Raycast" (layer 2): what ray casts see unless told otherwise.
    static const LayerMask DefaultRaycast;

    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

inline constexpr LayerMask LayerMask::All{~0u};
inline constexpr LayerMask LayerMask::None{0u};
inline constexpr LayerMask LayerMask::DefaultRaycast{~(1u << 2)};

}  // namespace engine
