/*
 * Keeps the one installed lookup in a function-local static, built on first use, so it can be set
 * even while other statics are being initialised.
 */
#include "engine/data/layer_names.h"

#include <utility>

namespace engine {

namespace {

LayerNameLookup& Lookup() {
    static LayerNameLookup lookup;
    return lookup;
}

}  // namespace

void SetLayerNameLookup(LayerNameLookup lookup) {
    Lookup() = std::move(lookup);
}

std::vector<NamedLayer> ContentLayerNames(AssetStore* store, ContentErrors& errors) {
    const LayerNameLookup& lookup = Lookup();
    return lookup ? lookup(store, errors) : std::vector<NamedLayer>{};
}

}  // namespace engine
