/*
 * Chooses the mesh to draw and places it with the object's transform. Bounds and drawing both go
 * through DrawnMesh, so they agree on the mesh; a primitive is resolved there on first use and
 * kept until its name changes.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

// One mesh per primitive name and world, so that a level of cubes uploads one cube.
struct PrimitiveMeshes {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> byName;
};

std::shared_ptr<Mesh> SharedPrimitive(World* world, const std::string& name) {
    // Without a world there is no cache to share, so each call asks for a mesh of its own.
    if (!world) return Mesh::Primitive(name);
    // Lower-casing the key lets "Cube" and "cube" share one mesh. The lambda takes unsigned char
    // because std::tolower is undefined for negative values.
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto& cache = world->Statics<PrimitiveMeshes>().byName;
    auto it = cache.find(key);
    // A null result is stored too, so a name that gave no mesh is not built again in this world.
    if (it == cache.end()) it = cache.emplace(key, Mesh::Primitive(key)).first;
    return it->second;
}

}  // namespace

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    if (mesh) return mesh.Shared();
    if (primitive.empty()) return nullptr;
    // A null result is looked up again on each call, but only a changed name is logged. If "cub"
    // yields no mesh, the first call logs it; the second finds resolvedName_ already "cub" and
    // stays silent.
    if (primitive != resolvedName_ || !resolved_) {
        bool renamed = primitive != resolvedName_;
        resolvedName_ = primitive;
        resolved_ = SharedPrimitive(GetWorld(), primitive);
        if (!resolved_ && renamed) {
            Log::Error("MeshRenderer on '{0}': unknown primitive '{1}'", Owner().Path(), primitive);
        }
    }
    return resolved_;
}

Bounds MeshRenderer::GetBounds() const {
    std::shared_ptr<Mesh> drawn = DrawnMesh();
    if (!drawn) return Renderer::GetBounds();
    return TransformBounds(drawn->GetBounds(), GetTransform().LocalToWorld());
}

bool MeshRenderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    (void)camera;
    (void)scratch;
    draw.sharedMesh = DrawnMesh();
    if (!draw.sharedMesh) return false;
    draw.model = GetTransform().LocalToWorld();
    return true;
}

void MeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("mesh", mesh);
    f("primitive", primitive);
}

}  // namespace engine
