/*
 * Turns a sprite into a quad in the world. LocalCorners sizes and mirrors the picture around its
 * pivot, WorldCorners places those corners for one camera, and PrepareDraw bakes them into the
 * caller's scratch mesh. GetBounds starts from the same local corners, so the box follows the
 * sprite's size, pivot and flips.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/geometry/mesh.h"
#include "engine/math/matrix.h"
#include "engine/render/billboard.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
    sharedMaterials.emplace_back(DefaultMaterial());
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
    // Built on the first call and then handed out as the same object, so changing it changes every
    // renderer that still uses it, text included.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("unlit");
        m->SetBlend(MaterialBlend::Alpha);
        m->SetRenderQueue(Material::kTransparentQueue);
        m->SetAssetPath("materials/sprite_default");
        return m;
    }();
    return material;
}

std::array<Vec2, 4> SpriteRenderer::LocalCorners() const {
    if (!sprite) return {};
    const Vec2 size = sprite->WorldSize();
    // The picture's bottom-left and top-right corners, from the pivot.
    Vec2 from = -sprite->Pivot() * size;
    // A 200 x 100 pixel rect at 100 pixels per unit is 2 x 1 units; with a centre pivot, from is
    // (-1, -0.5) and to is (1, 0.5).
    Vec2 to = from + size;
    const Vec2 mirror(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    from *= mirror;
    to *= mirror;
    return {Vec2(from.x, from.y), Vec2(from.x, to.y), Vec2(to.x, to.y), Vec2(to.x, from.y)};
}

std::array<Vec3, 4> SpriteRenderer::WorldCorners(const Camera& camera) const {
    const Mat4 toWorld = FlatDrawingToWorld(GetTransform(), camera, billboard);
    const std::array<Vec2, 4> local = LocalCorners();
    std::array<Vec3, 4> world;
    for (size_t i = 0; i < local.size(); ++i)
        world[i] = TransformPoint(toWorld, Vec3(local[i], 0.0f));
    return world;
}

Bounds SpriteRenderer::GetBounds() const {
    if (!sprite) return Renderer::GetBounds();
    const std::array<Vec2, 4> corners = LocalCorners();
    // A flip can put corner 0 to the right of or above corner 2, so the opposite corners are
    // sorted into a real minimum and maximum.
    return FlatDrawingBounds(GetTransform(), glm::min(corners[0], corners[2]),
                             glm::max(corners[0], corners[2]), billboard);
}

bool SpriteRenderer::PrepareDraw(const Camera& camera, Mesh& scratch, RenderDraw& draw) {
    if (!sprite || !sprite->GetTexture()) return false;
    const std::array<Vec3, 4> corners = WorldCorners(camera);
    const Rect uv = sprite->UvRect();
    scratch.vertices.assign(corners.begin(), corners.end());
    // Same order as LocalCorners. Flips move only the positions, never these coordinates, and that
    // is what mirrors the picture.
    scratch.uvs = {
        {uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    scratch.colors.assign(4, color);
    scratch.indices = {0, 1, 2, 0, 2, 3};
    scratch.normals.clear();
    scratch.boneWeights.clear();
    scratch.bindPoses.clear();
    scratch.RecalculateNormals();
    scratch.RecalculateBounds();
    // The draw points at the scratch mesh, so its contents must stay as they are until the draw
    // has been used.
    draw.bakedMesh = &scratch;
    draw.texture = sprite->GetTexture().Shared();
    // A single flip reverses the triangles' winding, so culling would hide mirrored sprites too.
    draw.cullBackFaces = false;
    draw.blended = true;
    return true;
}

void SpriteRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    f("billboard", billboard);
}

}  // namespace engine
