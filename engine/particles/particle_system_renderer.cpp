/*
 * Turns the live particles of the ParticleSystem on the same object into one mesh of world-space
 * quads for a given viewer. PrepareDraw passes the camera's pose to BakeMesh, which sorts particle
 * indices, picks two in-plane axes per particle from the render mode and writes four corners and
 * two triangles. Particles are only read; a bake changes its output mesh and the order buffer.
 */
#include "engine/particles/particle_system_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"

namespace engine {

ParticleSystem* ParticleSystemRenderer::System() const {
    return Owner().Get<ParticleSystem>();
}

Bounds ParticleSystemRenderer::GetBounds() const {
    Bounds bounds;
    bounds.center = GetTransform().Position();
    const ParticleSystem* system = System();
    if (!system || system->Particles().empty()) return bounds;
    bool first = true;
    for (const Particle& particle : system->Particles()) {
        Vec3 position = system->WorldPosition(particle);
        Bounds one{position, Vec3(std::max(0.0f, particle.size) * 0.5f)};
        // The first particle replaces the default box; encapsulating it would pull the object's
        // own position into the result.
        if (first) {
            bounds = one;
            first = false;
        } else {
            bounds.Encapsulate(one);
        }
    }
    return bounds;
}

void ParticleSystemRenderer::BakeMesh(Mesh& out, Vec3 viewerPosition, Quat viewerRotation) const {
    out.normals.clear();
    out.boneWeights.clear();
    out.bindPoses.clear();
    const ParticleSystem* system = System();
    // A missing system counts as zero particles, so the resizes empty the mesh and the early
    // return precedes any dereference.
    const size_t count = system ? system->Particles().size() : 0;
    out.vertices.resize(count * 4);
    out.uvs.resize(count * 4);
    out.colors.resize(count * 4);
    out.indices.resize(count * 6);
    if (count == 0) {
        out.RecalculateBounds();
        out.MarkChanged();
        return;
    }
    const std::vector<Particle>& particles = system->Particles();
    const Vec3 right = Rotate(viewerRotation, axis::Right);
    const Vec3 up = Rotate(viewerRotation, axis::Up);
    const Vec3 forward = Rotate(viewerRotation, axis::Forward);
    const Mat4 toWorld = system->SimulationToWorld();

    // Refilled on each bake because the particle list may have changed. The buffer is shared, so
    // bakes of one renderer must not overlap.
    order_.resize(count);
    for (size_t i = 0; i < count; ++i)
        order_[i] = static_cast<int>(i);
    auto age = [&](int i) { return particles[static_cast<size_t>(i)].NormalizedAge(); };
    switch (sortMode) {
        case ParticleSortMode::None:
            break;
        case ParticleSortMode::Distance: {
            auto distance = [&](int i) {
                return glm::length(system->WorldPosition(particles[static_cast<size_t>(i)]) - viewerPosition);
            };
            std::sort(order_.begin(), order_.end(), [&](int a, int b) { return distance(a) > distance(b); });
            break;
        }
        case ParticleSortMode::OldestInFront:
            // Later quads cover earlier ones, so the oldest go last: ages 0.2, 0.9, 0.5 are drawn
            // as 0.2, 0.5, 0.9.
            std::sort(order_.begin(), order_.end(), [&](int a, int b) { return age(a) < age(b); });
            break;
        case ParticleSortMode::YoungestInFront:
            std::sort(order_.begin(), order_.end(), [&](int a, int b) { return age(a) > age(b); });
            break;
    }

    for (size_t n = 0; n < count; ++n) {
        const Particle& p = particles[static_cast<size_t>(order_[n])];
        const Vec3 center = system->WorldPosition(p);
        const float half = std::max(0.0f, p.size) * 0.5f;
        Vec3 across = right;
        Vec3 along = up;
        float halfLength = half;
        switch (renderMode) {
            case ParticleRenderMode::Billboard:
                break;
            case ParticleRenderMode::StretchedBillboard: {
                // With w = 0 the matrix's translation is left out. Removing the part along the
                // view direction leaves the motion across the view.
                Vec3 velocity = Vec3(toWorld * Vec4(p.velocity, 0.0f));
                velocity -= forward * glm::dot(velocity, forward);
                const float speed = glm::length(velocity);
                // Motion straight towards or away from the viewer leaves nothing to normalize, so
                // the quad stays a plain square.
                if (speed > 1e-5f) {
                    along = velocity / speed;
                    across = glm::normalize(glm::cross(along, forward));
                    // Size 0.5, lengthScale 2 and speed 3 give 0.5 * 2 * 3 * 0.5 = 1.5, a quad 3
                    // long and 0.5 wide. The max stops slow particles from shrinking below a
                    // square.
                    halfLength = std::max(half, 0.5f * lengthScale * speed * std::max(p.size, 0.0f));
                }
                break;
            }
            case ParticleRenderMode::HorizontalBillboard:
                across = axis::Right;
                along = axis::Forward;
                break;
            case ParticleRenderMode::VerticalBillboard: {
                // Dropping y keeps the quad upright under a pitched camera. A right axis pointing
                // straight up or down leaves nothing to normalize, so world X stands in.
                Vec3 flat(right.x, 0.0f, right.z);
                across = glm::length(flat) > 1e-5f ? glm::normalize(flat) : axis::Right;
                along = axis::Up;
                break;
            }
        }
        // Turns both axes within the quad's plane: at 90 degrees, across becomes the old along and
        // along becomes minus the old across. Stretched quads already take their direction from
        // the velocity.
        if (p.rotation != 0.0f && renderMode != ParticleRenderMode::StretchedBillboard) {
            const float radians = p.rotation * kDeg2Rad;
            const float c = std::cos(radians), s = std::sin(radians);
            const Vec3 a = across * c + along * s;
            along = along * c - across * s;
            across = a;
        }
        const size_t first = n * 4;
        out.vertices[first + 0] = center - across * half - along * halfLength;
        out.vertices[first + 1] = center - across * half + along * halfLength;
        out.vertices[first + 2] = center + across * half + along * halfLength;
        out.vertices[first + 3] = center + across * half - along * halfLength;
        out.uvs[first + 0] = Vec2(0, 0);
        out.uvs[first + 1] = Vec2(0, 1);
        out.uvs[first + 2] = Vec2(1, 1);
        out.uvs[first + 3] = Vec2(1, 0);
        for (size_t k = 0; k < 4; ++k)
            out.colors[first + k] = p.color;
        const auto base = static_cast<uint32_t>(first);
        // The two triangles share the diagonal from corner 0 to corner 2. Particle n = 2 writes 8,
        // 9, 10, 8, 10, 11 starting at index 12.
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, out.indices.begin() + static_cast<ptrdiff_t>(n * 6));
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

bool ParticleSystemRenderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    const ParticleSystem* system = System();
    if (!system || system->Particles().empty()) return false;
    const Transform& view = camera.GetTransform();
    BakeMesh(scratch, view.Position(), view.Rotation());
    // The draw only points at scratch, so the mesh must stay alive and unchanged until it is
    // drawn.
    draw.bakedMesh = &scratch;
    draw.cullBackFaces = false;
    draw.lit = false;
    draw.blended = true;
    draw.softSpot = true;
    return true;
}

void ParticleSystemRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("renderMode", renderMode);
    f("sortMode", sortMode);
    f("lengthScale", lengthScale);
}

}  // namespace engine
