/*
 * Builds a mask by looking up names in the current PhysicsLayers and joining their bits; an empty
 * list gives an empty mask.
 */
#include "engine/physics/layer_mask.h"

#include "engine/physics/physics_layers.h"

namespace engine {

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
    const PhysicsLayers& layers = PhysicsLayers::Current();
    LayerMask mask;
    for (std::string_view name : names)
        mask = mask | Of(layers.FromName(name));
    return mask;
}

}  // namespace engine
