#pragma once
// Scene-object layers by name in content files ("layer": "Enemy"). The names belong to the physics
// module, which installs the lookup when it registers; without a lookup layers are read by number
// only.

#include <functional>
#include <string>
#include <vector>

#include "engine/data/content_error.h"

namespace engine {

class AssetStore;

/// Layers are 0 … kLayerCount - 1.
inline constexpr int kLayerCount = 32;

struct NamedLayer {
    int layer = 0;
    std::string name;
};

/// The named layers that a file read through `store` (null when the reader has none) may use,
/// lowest layer first. Whatever the lookup loads to find them reports its problems into `errors`.
using LayerNameLookup = std::function<std::vector<NamedLayer>(AssetStore* store, ContentErrors& errors)>;

/// Replaces the lookup; an empty one leaves only numbers.
void SetLayerNameLookup(LayerNameLookup lookup);

/// The installed lookup's answer; empty without a lookup.
std::vector<NamedLayer> ContentLayerNames(AssetStore* store, ContentErrors& errors);

}  // namespace engine
