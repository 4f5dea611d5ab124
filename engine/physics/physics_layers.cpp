/*
 * Holds a world's layer names and a symmetric matrix of which layers make contacts, one row of 32
 * bits per layer. IgnoreCollision writes both rows together, and ReadLayers compares the version
 * to decide whether to copy the matrix again.
 */
#include "engine/physics/physics_layers.h"

#include "engine/loop/world.h"

namespace engine {

PhysicsLayers::PhysicsLayers() {
    // All bits set: every layer collides with every other until told otherwise.
    collides_.fill(~0u);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

PhysicsLayers& PhysicsLayers::Current() {
    if (World* world = World::TryCurrent()) return world->Statics<PhysicsLayers>();
    static PhysicsLayers defaults;
    return defaults;
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) return;
    names_[layer] = std::move(name);
}

const std::string& PhysicsLayers::Name(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= LayerMask::kLayerCount) return none;
    return names_[layer];
}

int PhysicsLayers::FromName(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerMask::kLayerCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

void PhysicsLayers::IgnoreCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return;
    uint32_t beforeA = collides_[a];
    uint32_t beforeB = collides_[b];
    if (ignore) {
        // For layers 4 and 8 this clears bit 8 in row 4, and the next line clears bit 4 in row 8.
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
    // A call that changes nothing keeps the version, which spares a refresh of all proxies.
    if (collides_[a] != beforeA || collides_[b] != beforeB) ++version_;
}

bool PhysicsLayers::IsCollisionIgnored(int a, int b) const {
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return false;
    return (collides_[a] & (1u << b)) == 0;
}

LayerMask PhysicsLayers::CollidesWith(int layer) const {
    if (layer < 0 || layer >= LayerMask::kLayerCount) return LayerMask::None;
    return {collides_[layer]};
}

}  // namespace engine
