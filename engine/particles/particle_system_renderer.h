#pragma once
// ParticleSystemRenderer: how the ParticleSystem on the same object is drawn — its material, the
// way each particle faces the camera and the drawing order. A backend that cannot draw particles
// (the null one) ignores it.

#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/geometry/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem;

enum class ParticleRenderMode : int32_t {
    Billboard = 0,            // a quad facing the camera
    StretchedBillboard = 1,   // stretched along the particle's velocity
    HorizontalBillboard = 2,  // lying in the XZ plane
    VerticalBillboard = 3,    // upright, turned towards the camera about Y
};

enum class ParticleSortMode : int32_t {
    None = 0,
    Distance = 1,  // farthest from the camera first
    OldestInFront = 2,
    YoungestInFront = 3,
};

class ParticleSystemRenderer : public Renderer {
public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleSortMode sortMode = ParticleSortMode::None;
    /// Stretched billboards: length per unit of speed.
    float lengthScale = 2;

    /// The system drawn: the first on the same object, or null.
    ParticleSystem* System() const;
    /// World-space box around the live particles (empty at the object's position without any).
    Bounds GetBounds() const override;
    /// The live particles as quads in world space for a viewer at that pose, in the sort order,
    /// each tinted with its colour and mapped 0 … 1 across; empty without particles.
    void BakeMesh(Mesh& out, Vec3 viewerPosition, Quat viewerRotation) const;
    /// The quads baked facing the camera, blended, unlit and seen from both sides.
    bool PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) override;

    void Reflect(Fields& fields) override;

private:
    // Particle indices in drawing order, kept from bake to bake.
    mutable std::vector<int> order_;
};

}  // namespace engine
