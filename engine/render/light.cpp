/*
 * Keeps each world's active lights in a list and picks from such lists the lights that matter for
 * shading. Activation and deactivation maintain the list, while the two free functions work on
 * whatever span they are given. Both rank by Brightness, which the point lights also weaken with
 * distance.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/active_list.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

struct LightList {
    ActiveList<Light> lights;
};

/// A point light's strength at `bounds`: zero out of range, fading towards the edge of it.
float Strength(const Light& light, const Bounds& bounds) {
    // Also keeps the division by range below from dividing by zero.
    if (light.range <= 0.0f) return 0.0f;
    const Vec3 position = light.GetTransform().Position();
    const float distance = glm::length(bounds.ClosestPoint(position) - position);
    if (distance >= light.range) return 0.0f;
    // The same squared falloff as in the mesh shader: with range 10 and the box 5 away, a quarter
    // of the brightness is left.
    const float fade = 1.0f - distance / light.range;
    return light.Brightness() * fade * fade;
}

}  // namespace

Color Light::Radiance() const {
    return Color{color.r * intensity, color.g * intensity, color.b * intensity, 1.0f};
}

float Light::Brightness() const {
    const Color c = Radiance();
    // The weights add up to 1, so white at intensity 2 has brightness 2.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

Vec3 Light::ToLight() const {
    return -GetTransform().Forward();
}

const std::vector<Light*>& Light::All(World& world) {
    return world.Statics<LightList>().lights.Items();
}

void Light::Reflect(Fields& f) {
    f("lightType", type);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
}

void Light::OnActivate() {
    if (World* world = GetWorld()) world->Statics<LightList>().lights.Add(*this, listSlot_);
}

void Light::OnDeactivate() {
    // The slot filled in by Add is what identifies this light to the list.
    if (World* world = GetWorld()) world->Statics<LightList>().lights.Remove(listSlot_);
}

const Light* BrightestDirectional(std::span<Light* const> lights) {
    const Light* best = nullptr;
    for (const Light* light : lights) {
        if (light->type != LightType::Directional) continue;
        if (!best || light->Brightness() > best->Brightness()) best = light;
    }
    return best;
}

size_t PointLightsReaching(std::span<Light* const> lights, const Bounds& bounds,
                           std::span<const Light*> out) {
    // Insertion into the short list keeps it sorted without an allocation per draw.
    size_t count = 0;
    for (const Light* light : lights) {
        if (light->type != LightType::Point) continue;
        const float strength = Strength(*light, bounds);
        if (strength <= 0.0f) continue;
        size_t at = count;
        // Strict comparison leaves equally strong lights in their incoming order.
        while (at > 0 && Strength(*out[at - 1], bounds) < strength)
            --at;
        // Weaker than everything in a full list; an empty `out` also ends here.
        if (at >= out.size()) continue;
        count = std::min(count + 1, out.size());
        // Shifts from the back so no pointer is overwritten early. With room for two, strengths 3,
        // 5, 4 give 3, then 5 3, then 5 4, and the 3 drops off.
        for (size_t k = count - 1; k > at; --k)
            out[k] = out[k - 1];
        out[at] = light;
    }
    return count;
}

}  // namespace engine
