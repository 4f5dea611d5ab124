/*
 * Applies a scene's physics data through Physics on creation: layer names go in first, so that the
 * ignored pairs resolved after them can use those names, and gravity is set last.
 */
#include "engine/physics/physics_settings.h"

#include <charconv>

#include "engine/core/fields.h"
#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"

namespace engine {

void PhysicsSettings::LayerName::Reflect(Fields& f) {
    f("layer", layer);
    f("name", name);
}

void PhysicsSettings::IgnoredPair::Reflect(Fields& f) {
    f("a", a);
    f("b", b);
}

// A name wins over a number: a layer named "3" is found before the text is read as index 3.
int PhysicsSettings::ResolveLayer(const std::string& text) {
    int layer = Physics::LayerFromName(text);
    if (layer >= 0) return layer;
    int number = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "3" passes, while "3a" stops at the letter and is refused.
    if (error == std::errc{} && end == text.data() + text.size() && number >= 0 &&
        number < LayerMask::kLayerCount) {
        return number;
    }
    Log::Error("PhysicsSettings: no layer named \"{}\"", text);
    return -1;
}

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
        // ResolveLayer has already logged a failure, so a bad pair is just skipped.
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
