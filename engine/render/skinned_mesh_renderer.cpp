#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace engine {

namespace {

// Each vertex to its two nearest bones by inverse distance, so a vertex on a bone follows it
// alone and one halfway between two follows both equally. `bones` are positions in the mesh's (the
// renderer's) space; a missing bone (empty slot, destroyed object) is never chosen.
void WeightToNearestBones(Mesh& mesh, const std::vector<Vec3>& bones, const std::vector<bool>& live) {
    mesh.boneWeights.assign(mesh.vertices.size(), BoneWeight{});
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        std::array<uint32_t, 2> nearest{0, 0};
        std::array<float, 2> distance{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        int liveBones = 0;
        for (size_t b = 0; b < bones.size(); ++b) {
            if (!live[b]) continue;
            float d = Distance(mesh.vertices[v], bones[b]);
            if (d < distance[0]) {
                nearest[1] = nearest[0];
                distance[1] = distance[0];
                nearest[0] = static_cast<uint32_t>(b);
                distance[0] = d;
            } else if (d < distance[1]) {
                nearest[1] = static_cast<uint32_t>(b);
                distance[1] = d;
            }
            ++liveBones;
        }
        BoneWeight& w = mesh.boneWeights[v];
        w.bone[0] = nearest[0];
        w.weight[0] = 1.0f;
        // 1/d0 : 1/d1 normalised is d1 : d0 over their sum; a vertex on its bone gets all of it.
        float sum = distance[0] + distance[1];
        if (liveBones < 2 || sum <= 0.0f) continue;
        w.bone[1] = nearest[1];
        w.weight[0] = distance[1] / sum;
        w.weight[1] = distance[0] / sum;
    }
}

}  // namespace

std::shared_ptr<Mesh> SkinnedMeshRenderer::SkinnedMesh() const {
    if (mesh) return mesh.Shared();
    if (primitive.empty()) return nullptr;
    if (primitive == generatedName_) return generated_;  // bound, or known to be unknown
    bool anyBone = std::any_of(bones.begin(), bones.end(), [](const Ref<Transform>& b) { return bool(b); });
    if (!anyBone) return nullptr;  // binds once the bones are there

    std::shared_ptr<Mesh> shape = Mesh::Primitive(primitive);
    generatedName_ = primitive;
    generated_ = shape;
    if (!shape) {
        Log::Error("SkinnedMeshRenderer on '{0}': unknown primitive '{1}'", Owner().Path(), primitive);
        return nullptr;
    }
    const Mat4 worldToOwn = GetTransform().WorldToLocal();
    std::vector<Vec3> positions(bones.size());
    std::vector<bool> live(bones.size(), false);
    for (size_t b = 0; b < bones.size(); ++b) {
        if (!bones[b]) continue;
        positions[b] = TransformPoint(worldToOwn, bones[b]->Position());
        live[b] = true;
    }
    WeightToNearestBones(*shape, positions, live);
    shape->bindPoses = ComputeBindPoses();
    shape->MarkChanged();
    return shape;
}

void SkinnedMeshRenderer::BindPrimitive() {
    generatedName_.clear();
    generated_ = nullptr;
    SkinnedMesh();
}

void SkinnedMeshRenderer::OnCreate() {
    SkinnedMesh();
}

// Each pose goes from this renderer's space to the world and then into the bone's space. An empty
// bone slot gets an identity matrix, so that later poses keep their bone's index.
std::vector<Mat4> SkinnedMeshRenderer::ComputeBindPoses() const {
    std::vector<Mat4> poses;
    poses.reserve(bones.size());
    const Mat4& own = GetTransform().LocalToWorld();
    for (const Ref<Transform>& bone : bones) {
        poses.push_back(bone ? bone->WorldToLocal() * own : Mat4(1.0f));
    }
    return poses;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    std::shared_ptr<Mesh> skinned = SkinnedMesh();
    if (!skinned) {
        out.ClearGeometry();
        out.RecalculateBounds();
        out.MarkChanged();
        return;
    }
    // Baking a mesh into itself reads the rest pose from a copy.
    Mesh aliasCopy;
    if (&out == skinned.get()) aliasCopy = *skinned;
    const Mesh& source = &out == skinned.get() ? aliasCopy : *skinned;
    out.vertices = source.vertices;
    out.normals = source.normals;
    out.uvs = source.uvs;
    out.colors = source.colors;
    out.indices = source.indices;
    out.boneWeights.clear();
    out.bindPoses.clear();

    // Mesh space -> bone (bind) -> world -> back into this renderer's space, per bone.
    const Mat4 worldToOwn = GetTransform().WorldToLocal();
    std::vector<Mat4> skin(bones.size());
    std::vector<bool> live(bones.size(), false);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i] || i >= source.bindPoses.size()) continue;
        skin[i] = worldToOwn * bones[i]->LocalToWorld() * source.bindPoses[i];
        live[i] = true;
    }

    const size_t count = std::min(source.vertices.size(), source.boneWeights.size());
    const bool hasNormals = source.normals.size() == source.vertices.size();
    for (size_t v = 0; v < count; ++v) {
        const BoneWeight& w = source.boneWeights[v];
        Mat4 blend(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            uint32_t bone = w.bone[k];
            float weight = w.weight[k];
            if (weight <= 0.0f) continue;
            // A share whose bone is gone keeps the vertex where the mesh has it.
            blend += (bone < live.size() && live[bone] ? skin[bone] : Mat4(1.0f)) * weight;
            total += weight;
        }
        if (total <= 0.0f) continue;
        blend /= total;
        out.vertices[v] = TransformPoint(blend, source.vertices[v]);
        if (hasNormals) out.normals[v] = Normalized(TransformVector(blend, source.normals[v]));
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

bool SkinnedMeshRenderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    (void)camera;
    if (!SkinnedMesh()) return false;
    BakeMesh(scratch);
    draw.bakedMesh = &scratch;
    draw.model = GetTransform().LocalToWorld();
    return true;
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    std::shared_ptr<Mesh> skinned = SkinnedMesh();
    if (!skinned) return Renderer::GetBounds();
    // Cheap and conservative enough for culling: the rest pose grown by the bones' positions.
    Bounds bounds = TransformBounds(skinned->GetBounds(), GetTransform().LocalToWorld());
    for (const Ref<Transform>& bone : bones) {
        if (bone) bounds.Encapsulate(bone->Position());
    }
    return bounds;
}

void SkinnedMeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("mesh", mesh);
    f("primitive", primitive);
    f("bones", bones);
    f("rootBone", rootBone);
}

}  // namespace engine
