/*
 * Builds a Bullet triangle tree from a mesh and shares it between users through a cache in the
 * current world. For is the way in: it returns a cached shape while the mesh and its version still
 * match, and otherwise builds a new one. The data is unscaled, so colliders of different scale can
 * share it; Raycast expects its points in mesh space, while ClosestPoint and IsInside take the
 * scale as an argument. Raycast goes through the tree, whereas those two walk the triangle list,
 * so their cost grows with the triangle count.
 */
#include "engine/physics/mesh_shape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/geometry/mesh.h"

namespace engine {

namespace {

// Shapes by mesh, per world. Entries name their mesh weakly, so a new mesh at a freed mesh's
// address is not taken for it.
struct MeshShapeCache {
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        // Weak, so the cache does not keep a shape alive once its last user lets go.
        std::weak_ptr<MeshShape> shape;
    };
    std::unordered_map<const Mesh*, Entry> entries;
};

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a;
    Vec3 ac = c - a;
    Vec3 ap = p - a;
    float d1 = glm::dot(ab, ap);
    float d2 = glm::dot(ac, ap);
    // Corners and edges are ruled out before the face. d1 to d6 are the offsets from a, b and c
    // measured along ab and ac, and their signs tell which region p projects into.
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp);
    float d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // vc, and likewise vb and va, is an unscaled barycentric weight; at zero or below p lies on or
    // past the edge opposite that corner. With a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p =
    // (1, -1, 0): d1 = 4, d3 = -12, vc = -64, and the answer is a + ab * 4/16 = (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp);
    float d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Keeps the nearest front-facing triangle of a ray cast. Bullet takes the value reportHit returns
// as the new limit, so farther triangles drop out as the cast goes on; best stays -1 when nothing
// is hit.
struct NearestFrontFace final : btTriangleRaycastCallback {
    NearestFrontFace(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3&, btScalar fraction, int, int triangle) override {
        if (fraction < m_hitFraction) {
            best = triangle;
            m_hitFraction = fraction;
        }
        return m_hitFraction;
    }
    int best = -1;
};

}  // namespace

std::shared_ptr<MeshShape> MeshShape::For(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    World* world = World::TryCurrent();
    MeshShapeCache* cache = world ? &world->Statics<MeshShapeCache>() : nullptr;
    if (cache) {
        auto it = cache->entries.find(mesh.get());
        // Comparing the locked pointer proves the entry belongs to this very mesh, and the version
        // that it has not been edited since.
        if (it != cache->entries.end() && it->second.mesh.lock() == mesh &&
            it->second.version == mesh->Version()) {
            if (auto shape = it->second.shape.lock()) return shape;
        }
    }
    auto shape = std::make_shared<MeshShape>(*mesh);
    // A mesh without usable triangles gives null and is not cached.
    if (shape->Empty()) return nullptr;
    if (cache) {
        // Entries whose shape has died are swept only once the map has grown past 64. Live ones
        // stay, so this is no upper limit on its size.
        if (cache->entries.size() > 64) {
            std::erase_if(cache->entries, [](const auto& entry) { return entry.second.shape.expired(); });
        }
        cache->entries[mesh.get()] = {mesh, mesh->Version(), shape};
    }
    return shape;
}

MeshShape::MeshShape(const Mesh& mesh) : vertices_(mesh.vertices) {
    size_t count = vertices_.size();
    // Texture coordinates count only when there is one per vertex; otherwise uvs_ stays empty and
    // hits report zero.
    bool withUvs = mesh.uvs.size() == count;
    if (withUvs) uvs_ = mesh.uvs;
    int dropped = 0;
    indices_.reserve(mesh.indices.size());
    // An incomplete last triple is ignored: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t];
        uint32_t b = mesh.indices[t + 1];
        uint32_t c = mesh.indices[t + 2];
        if (a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        indices_.insert(indices_.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (dropped > 0) {
        Log::Warning(
            "physics: mesh \"{}\": {} triangles name missing vertices and are left out of its collider",
            mesh.AssetPath(), dropped);
    }
    // Leaves tree_ null, which Raycast checks for. Past this point at least one index was in
    // range, so vertices_ has a front element.
    if (indices_.empty()) return;
    Vec3 min = vertices_.front();
    Vec3 max = min;
    for (const Vec3& v : vertices_) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    bounds_ = Bounds::FromMinMax(min, max);

    // Bullet keeps these pointers rather than copying the data, so vertices_ and indices_ must not
    // change or reallocate while the tree is in use.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    arrays_->addIndexedMesh(part, PHY_INTEGER);
    tree_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

MeshShape::~MeshShape() = default;

bool MeshShape::Raycast(Vec3 from, Vec3 to, Hit& hit) const {
    if (!tree_) return false;
    NearestFrontFace callback(ToBt(from), ToBt(to));
    tree_->performRaycast(&callback, ToBt(from), ToBt(to));
    if (callback.best < 0) return false;
    // Triangles are numbered as stored in indices_, three entries each: triangle 2 starts at entry
    // 6.
    const int* t = &indices_[static_cast<size_t>(callback.best) * 3];
    Vec3 a = vertices_[t[0]];
    Vec3 b = vertices_[t[1]];
    Vec3 c = vertices_[t[2]];
    hit.fraction = callback.m_hitFraction;
    hit.triangle = callback.best;
    // The winding order decides which way the normal points.
    hit.normal = glm::normalize(glm::cross(b - a, c - a));
    // Barycentric weights of the hit point give its texture coordinate.
    Vec3 p = from + (to - from) * hit.fraction;
    Vec3 v0 = b - a;
    Vec3 v1 = c - a;
    Vec3 v2 = p - a;
    float d00 = glm::dot(v0, v0);
    float d01 = glm::dot(v0, v1);
    float d11 = glm::dot(v1, v1);
    float d20 = glm::dot(v2, v0);
    float d21 = glm::dot(v2, v1);
    float denominator = d00 * d11 - d01 * d01;
    hit.uv = Vec2{0.0f};
    // The denominator is zero for a triangle without area, which has no weights to give.
    if (!uvs_.empty() && denominator != 0) {
        // v belongs to the second corner, w to the third and u to the first, summing to 1. Halfway
        // from a to b they are v = 0.5, w = 0, u = 0.5.
        float v = (d11 * d20 - d01 * d21) / denominator;
        float w = (d00 * d21 - d01 * d20) / denominator;
        float u = 1 - v - w;
        hit.uv = uvs_[t[0]] * u + uvs_[t[1]] * v + uvs_[t[2]] * w;
    }
    return true;
}

Vec3 MeshShape::ClosestPoint(Vec3 point, Vec3 scale) const {
    // Returned as it is when there are no triangles.
    Vec3 best = point;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t < indices_.size(); t += 3) {
        // The corners are scaled before the search, because under an uneven scale the nearest
        // point in mesh space need not be the nearest one afterwards.
        Vec3 q = ClosestOnTriangle(point, vertices_[indices_[t]] * scale, vertices_[indices_[t + 1]] * scale,
                                   vertices_[indices_[t + 2]] * scale);
        // Squared distances are enough for comparing.
        float distance = glm::dot(q - point, q - point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = q;
        }
    }
    return best;
}

bool MeshShape::IsInside(Vec3 point, Vec3 scale) const {
    for (size_t t = 0; t < indices_.size(); t += 3) {
        Vec3 a = vertices_[indices_[t]] * scale;
        Vec3 b = vertices_[indices_[t + 1]] * scale;
        Vec3 c = vertices_[indices_[t + 2]] * scale;
        // One triangle with the point in front of its plane settles it. Only the sign matters, so
        // the normal is not normalised, and a point exactly on a plane does not count as in front.
        if (glm::dot(glm::cross(b - a, c - a), point - a) > 0) return false;
    }
    return !indices_.empty();
}

}  // namespace engine
