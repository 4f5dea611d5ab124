/*
 * Builds triangle meshes in memory and derives their bounds and normals from the vertex and index
 * lists. The round shapes describe a profile of radius and height, which is swept around the Y
 * axis into triangles, while the flat-sided ones write four-vertex faces directly. Either way the
 * geometry collects in a builder whose last step computes normals, then bounds, so a shape must be
 * complete before that step. Positions and texture coordinates are appended in step, because one
 * index addresses both.
 */
#include "engine/geometry/mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {

// Counts every vertex, whether or not a triangle uses it. The version is left alone, so code that
// edits vertices by hand must also call MarkChanged or RecalculateNormals for others to notice.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: vertices with
    // x from 4 to 6 give 4 to 6, not 0 to 6.
    Vec3 min = vertices.front();
    Vec3 max = vertices.front();
    for (const Vec3& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    bounds_ = Bounds::FromMinMax(min, max);
}

// Replaces all normals with the normalised sum of the cross products of the triangles around each
// vertex. Vertices shared across an edge are therefore smoothed, and unshared ones come out flat.
// One or two leftover indices at the end of the list are ignored.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.0f));
    const size_t count = vertices.size();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Generated or hand-edited data may be broken; such triangles add nothing.
        if (a >= count || b >= count || c >= count) continue;
        // Clockwise seen from the front in a left-handed frame: (b - a) x (c - a) points out.
        // Unnormalised, so larger triangles weigh more where vertices are shared.
        Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals)
        n = Normalized(n);
    MarkChanged();
}

namespace {

// Collects one mesh. Triangle never reuses a vertex, so each triangle keeps its own normal and
// gets a flat facet.
struct MeshBuilder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    // The base index must be taken before the insert: with 6 vertices present, the new triangle
    // gets indices 6, 7 and 8.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {a, b, c});
        mesh->uvs.insert(mesh->uvs.end(), {ua, ub, uc});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    }

    // Hands the mesh over and leaves the builder's pointer null, so a builder serves for one mesh
    // only.
    std::shared_ptr<Mesh> Finish() {
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return std::move(mesh);
    }
};

/// One point of a lathe profile: radius from the Y axis and height.
struct ProfilePoint {
    float radius;
    float y;
};

// Turns a profile (bottom to top) around the Y axis. Each band between two profile points gives
// two triangles per segment, one where the band meets the axis.
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    MeshBuilder builder;
    auto point = [&](const ProfilePoint& p, int segment) {
        float angle = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
        return Vec3(p.radius * std::cos(angle), p.y, p.radius * std::sin(angle));
    };
    // The v coordinate follows the point's index, not its height. A cylinder's four points get v =
    // 0, 1/3, 2/3 and 1, so each cap takes a third of the texture. A profile needs at least two
    // points to give any triangles.
    const float last = static_cast<float>(profile.size() - 1);
    for (size_t band = 0; band + 1 < profile.size(); ++band) {
        const ProfilePoint& lower = profile[band];
        const ProfilePoint& upper = profile[band + 1];
        float v0 = static_cast<float>(band) / last;
        float v1 = static_cast<float>(band + 1) / last;
        for (int s = 0; s < segments; ++s) {
            float u0 = static_cast<float>(s) / static_cast<float>(segments);
            float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            Vec3 p00 = point(lower, s), p10 = point(lower, s + 1);
            Vec3 p01 = point(upper, s), p11 = point(upper, s + 1);
            // On the axis the two lower or two upper corners coincide, and that triangle would
            // have no area. A sphere of 12 segments has 6 bands: the first and last give 12
            // triangles each, the four between give 24 each, 120 in all.
            if (lower.radius > 0.0f) builder.Triangle(p00, p01, p10, {u0, v0}, {u0, v1}, {u1, v0});
            if (upper.radius > 0.0f) builder.Triangle(p10, p01, p11, {u1, v0}, {u0, v1}, {u1, v1});
        }
    }
    return builder.Finish();
}

// A quarter circle of `steps` bands from angle `from` to `to` (degrees above the equator),
// radius 0.5, centred at height `centreY`.
void AppendArc(std::vector<ProfilePoint>& profile, float from, float to, int steps, float centreY) {
    // Both ends are included, so `steps` bands add steps + 1 points. `steps` must be at least 1
    // because it is a divisor.
    for (int i = 0; i <= steps; ++i) {
        float angle = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
        float radius = 0.5f * std::cos(angle);
        if (std::fabs(radius) < 1e-6f) radius = 0.0f;  // exactly on the axis at the poles
        profile.push_back({radius, centreY + 0.5f * std::sin(angle)});
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    MeshBuilder builder;
    struct Face {
        Vec3 normal;
        Vec3 up;
    };
    const Face faces[] = {
        {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    };
    // All four corners of a face lie in one plane, so sharing them between its two triangles still
    // gives a flat normal, while separate corners per face keep the cube's edges hard.
    for (const Face& face : faces) {
        // Right as seen from in front of the face, so that (up x right) is the face normal.
        Vec3 right = glm::cross(face.normal, face.up);
        Vec3 centre = face.normal * 0.5f;
        Vec3 bl = centre - right * 0.5f - face.up * 0.5f;
        Vec3 br = centre + right * 0.5f - face.up * 0.5f;
        Vec3 tl = centre - right * 0.5f + face.up * 0.5f;
        Vec3 tr = centre + right * 0.5f + face.up * 0.5f;
        auto base = static_cast<uint32_t>(builder.mesh->vertices.size());
        builder.mesh->vertices.insert(builder.mesh->vertices.end(), {bl, tl, tr, br});
        builder.mesh->uvs.insert(builder.mesh->uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        builder.mesh->indices.insert(builder.mesh->indices.end(),
                                     {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return builder.Finish();
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments) {
    segments = std::max(segments, 4);
    std::vector<ProfilePoint> profile;
    // Runs from pole to pole with half as many bands as segments, so a band spans about the same
    // angle as a segment: 30 degrees each for 12 segments.
    AppendArc(profile, -90.0f, 90.0f, std::max(segments / 2, 2), 0.0f);
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments) {
    segments = std::max(segments, 4);
    int arcSteps = std::max(segments / 4, 1);
    std::vector<ProfilePoint> profile;
    AppendArc(profile, -90.0f, 0.0f, arcSteps, -0.5f);
    // No side wall is added explicitly. The lower arc ends at radius 0.5, y = -0.5 and the upper
    // one starts at radius 0.5, y = 0.5, so Lathe joins them with one straight band.
    AppendArc(profile, 0.0f, 90.0f, arcSteps, 0.5f);
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    // The first and last bands have constant height and run between the axis and the rim, which
    // makes them the caps. The rim points are not rounded off, and the segment minimum is applied
    // by Lathe.
    return Lathe({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}}, segments);
}

std::shared_ptr<Mesh> Mesh::Plane() {
    MeshBuilder builder;
    constexpr int kCells = 10;
    Mesh& mesh = *builder.mesh;
    // One-unit cells from -5 to 5 give 100 cells with 400 vertices and 200 triangles. The texture
    // spans the whole plane once: x = -5 maps to u = 0 and x = 5 to u = 1.
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            float x0 = static_cast<float>(x) - 5.0f, x1 = x0 + 1.0f;
            float z0 = static_cast<float>(z) - 5.0f, z1 = z0 + 1.0f;
            auto base = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}});
            for (const Vec3& v : {Vec3{x0, 0, z0}, Vec3{x0, 0, z1}, Vec3{x1, 0, z1}, Vec3{x1, 0, z0}}) {
                mesh.uvs.push_back({v.x / 10.0f + 0.5f, v.z / 10.0f + 0.5f});
            }
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return builder.Finish();
}

std::shared_ptr<Mesh> Mesh::Quad() {
    MeshBuilder builder;
    Mesh& mesh = *builder.mesh;
    mesh.vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    mesh.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return builder.Finish();
}

void Mesh::ClearGeometry() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    boneWeights.clear();
    bindPoses.clear();
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    std::string lower(name);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "cube") return Cube();
    if (lower == "sphere") return Sphere();
    if (lower == "capsule") return Capsule();
    if (lower == "cylinder") return Cylinder();
    if (lower == "plane") return Plane();
    if (lower == "quad") return Quad();
    return nullptr;
}

}  // namespace engine
