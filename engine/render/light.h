#pragma once
// Light: a light of the scene. The lit shader takes the brightest directional light (shining
// along its object's forward axis) and, for each thing it draws, up to kMaxPointLights point
// lights that reach it. Without any directional light the backend's own sun lights the scene.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

class World;

enum class LightType : int32_t {
    Directional = 0,  // a sun: everywhere, along the object's forward axis
    Point = 1,        // from the object's position, fading out at `range`
};

class Light : public Behaviour {
public:
    static constexpr int kMaxPointLights = 4;

    /// "lightType" in files, where "type" names the component.
    LightType type = LightType::Directional;
    Color color = Color::White;
    /// Multiplies the colour.
    float intensity = 1.0f;
    /// World units a point light reaches.
    float range = 10.0f;

    /// Colour times intensity, as the shader adds it.
    Color Radiance() const;
    /// How bright the light looks: the radiance's luminance.
    float Brightness() const;
    /// Unit direction from lit surfaces towards a directional light.
    Vec3 ToLight() const;

    /// The active, enabled lights of `world` in activation order.
    static const std::vector<Light*>& All(World& world);

    void Reflect(Fields& fields) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    int listSlot_ = -1;
};

/// The brightest directional light of `lights` (the first of equals); null when there is none.
const Light* BrightestDirectional(std::span<Light* const> lights);

/// The point lights of `lights` whose range reaches `bounds`, strongest there first, at most
/// out.size() of them; returns how many were written.
size_t PointLightsReaching(std::span<Light* const> lights, const Bounds& bounds, std::span<const Light*> out);

}  // namespace engine
