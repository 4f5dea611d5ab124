/*
 * Poses a mesh on the CPU from its bones and hands the result to the renderer's draw call.
 * PrepareDraw bakes into the caller's scratch mesh through BakeMesh, which blends up to four bone
 * matrices per vertex. The baked vertices stay in the renderer's local space, so the draw still
 * needs the object's transform as its model matrix. Bone lists, bind poses and vertex weights are
 * matched by index.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace engine {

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
    if (!mesh) {
        out.vertices.clear();
        out.normals.clear();
        out.uvs.clear();
        out.colors.clear();
        out.indices.clear();
        out.boneWeights.clear();
        out.bindPoses.clear();
        out.RecalculateBounds();
        out.MarkChanged();
        return;
    }
    // Baking a mesh into itself reads the rest pose from a copy.
    Mesh aliasCopy;
    // The copy is made only for this case, since the clears and writes below would otherwise
    // destroy the weights, bind poses and positions still to be read.
    if (&out == mesh.Get()) aliasCopy = *mesh;
    const Mesh& source = &out == mesh.Get() ? aliasCopy : *mesh;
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
        // Read from right to left. While the bones stand as they did at binding, the product
        // cancels to identity and the mesh keeps its shape.
        skin[i] = worldToOwn * bones[i]->LocalToWorld() * source.bindPoses[i];
        live[i] = true;
    }

    // Vertices beyond the shorter list have no weights and keep the rest position copied above.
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
        // Weights need not sum to 1: 0.5 and 0.3 give a total of 0.8, and dividing by it restores
        // a full transform instead of pulling the vertex towards the origin.
        blend /= total;
        out.vertices[v] = TransformPoint(blend, source.vertices[v]);
        if (hasNormals) out.normals[v] = Normalized(TransformVector(blend, source.normals[v]));
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

bool SkinnedMeshRenderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    (void)camera;
    if (!mesh) return false;
    BakeMesh(scratch);
    draw.bakedMesh = &scratch;
    draw.model = GetTransform().LocalToWorld();
    return true;
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    if (!mesh) return Renderer::GetBounds();
    // Cheap and conservative enough for culling: the rest pose grown by the bones' positions.
    Bounds bounds = TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorld());
    for (const Ref<Transform>& bone : bones) {
        if (bone) bounds.Encapsulate(bone->Position());
    }
    return bounds;
}

void SkinnedMeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("mesh", mesh);
    f("bones", bones);
    f("rootBone", rootBone);
}

}  // namespace engine
