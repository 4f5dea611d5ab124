/*
 * Checks the quad a sprite renderer produces: as local corners, as a baked world-space mesh with
 * texture coordinates and tint, and as culling bounds. Sprites are cut from a 64 by 32 sheet, so
 * expected sizes follow from rectangle pixels divided by pixels per unit. Nothing is drawn to a
 * screen: PrepareDraw fills a scratch mesh and a draw record, which are read back directly.
 */
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/geometry/mesh.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Color;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::test::VecNear;

class SpriteRendererTest : public ::testing::Test {
protected:
    // A rectangle of 64 by 32 pixels at 32 pixels per unit gives a quad of 2 by 1 units. The pivot
    // is a fraction of the rectangle, with (0, 0) at its lower left.
    SpriteRenderer& MakeSprite(engine::Rect rect, Vec2 pivot, float pixelsPerUnit) {
        auto& renderer = tw.Scene().CreateObject("Coin").Add<SpriteRenderer>();
        renderer.sprite = engine::Sprite::Create(sheet, rect, pivot, pixelsPerUnit);
        return renderer;
    }
    engine::Camera& MakeCamera() { return tw.Scene().CreateObject("Camera").Add<engine::Camera>(); }

    TestWorld tw;
    std::shared_ptr<engine::Texture2D> sheet = engine::Texture2D::Create(64, 32);
};

TEST_F(SpriteRendererTest, CornersComeFromPivotPixelsPerUnitAndFlips) {
    struct Case {
        const char* name;
        engine::Rect rect;
        Vec2 pivot;
        float pixelsPerUnit;
        bool flipX, flipY;
        // Where the picture's own corners end up, so a flip swaps the sides: with flipX the right
        // edge lies at a smaller x than the left.
        Vec2 bottomLeft, topRight;  // of the picture
    };
    // The upside-down case, traced: 64 and 32 pixels at 16 per unit make 4 by 2 units, the pivot
    // (0.25, 1) puts x at -1 to 3 and y at -2 to 0, and the flip negates y, so the picture's
    // bottom lies at 2 and its top at 0.
    const Case cases[] = {
        {"centred", {0, 0, 64, 32}, {0.5f, 0.5f}, 32, false, false, {-1, -0.5f}, {1, 0.5f}},
        {"corner pivot", {0, 0, 64, 32}, {0, 0}, 64, false, false, {0, 0}, {1, 0.5f}},
        {"part of the sheet", {16, 8, 32, 16}, {0, 0}, 16, false, false, {0, 0}, {2, 1}},
        {"flipped across the pivot", {0, 0, 64, 32}, {0, 0}, 64, true, false, {0, 0}, {-1, 0.5f}},
        {"upside down", {0, 0, 64, 32}, {0.25f, 1}, 16, false, true, {-1, 2}, {3, 0}},
        {"both", {0, 0, 64, 32}, {0.5f, 0.5f}, 32, true, true, {1, 0.5f}, {-1, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& renderer = MakeSprite(c.rect, c.pivot, c.pixelsPerUnit);
        renderer.flipX = c.flipX;
        renderer.flipY = c.flipY;
        const auto corners = renderer.LocalCorners();
        // Corners run bottom left, top left, top right, bottom right of the picture, and keep that
        // order when flipped.
        EXPECT_TRUE(VecNear(Vec3(corners[0], 0), Vec3(c.bottomLeft, 0)));
        EXPECT_TRUE(VecNear(Vec3(corners[1], 0), Vec3(c.bottomLeft.x, c.topRight.y, 0)));
        EXPECT_TRUE(VecNear(Vec3(corners[2], 0), Vec3(c.topRight, 0)));
        EXPECT_TRUE(VecNear(Vec3(corners[3], 0), Vec3(c.topRight.x, c.bottomLeft.y, 0)));
    }
}

TEST_F(SpriteRendererTest, BakedQuadShowsTheSpritesPartOfTheSheetTinted) {
    engine::Camera& camera = MakeCamera();
    SpriteRenderer& renderer = MakeSprite({16, 8, 32, 16}, {0, 0}, 16);
    renderer.color = Color{1, 0.5f, 0, 0.5f};
    renderer.GetTransform().SetPosition({3, 1, 5});
    renderer.GetTransform().SetLocalScale({2, 2, 2});

    engine::Mesh scratch;
    engine::RenderDraw draw;
    ASSERT_TRUE(renderer.PrepareDraw(camera, scratch, draw));
    // The draw points at the caller's scratch mesh and holds no copy, so scratch has to live as
    // long as the draw is used.
    ASSERT_EQ(draw.bakedMesh, &scratch);
    EXPECT_EQ(draw.texture, sheet);
    EXPECT_FALSE(draw.cullBackFaces);
    EXPECT_TRUE(draw.blended);
    ASSERT_EQ(scratch.vertices.size(), 4u);
    EXPECT_TRUE(VecNear(scratch.vertices[0], {3, 1, 5}));
    // The 32 by 16 pixels make 2 by 1 units, doubled by the scale to 4 by 2, so the far corner is
    // (3 + 4, 1 + 2) in world space.
    EXPECT_TRUE(VecNear(scratch.vertices[2], {7, 3, 5}));
    // Pixels 16 to 48 of 64 and 8 to 24 of 32 both span 0.25 to 0.75 of the sheet.
    EXPECT_TRUE(VecNear(Vec3(scratch.uvs[0], 0), {0.25f, 0.25f, 0}));
    EXPECT_TRUE(VecNear(Vec3(scratch.uvs[2], 0), {0.75f, 0.75f, 0}));
    EXPECT_EQ(scratch.colors, std::vector<Color>(4, renderer.color));
    EXPECT_EQ(scratch.indices.size(), 6u);

    // Out of the box a sprite is unlit and blended; without a sprite there is nothing to draw.
    const engine::Material& material = *renderer.SharedMaterial();
    EXPECT_FALSE(material.IsLit());
    EXPECT_EQ(material.Blend(), engine::MaterialBlend::Alpha);
    renderer.sprite = nullptr;
    EXPECT_FALSE(renderer.PrepareDraw(camera, scratch, draw));
}

TEST_F(SpriteRendererTest, BillboardLiesInTheCameraPlane) {
    engine::Camera& camera = MakeCamera();
    SpriteRenderer& renderer = MakeSprite({0, 0, 64, 32}, {0.5f, 0.5f}, 32);
    renderer.billboard = true;
    renderer.GetTransform().SetPosition({2, 0, 10});
    renderer.GetTransform().SetRotation(engine::Euler(0, 90, 0));  // ignored when facing the camera
    for (Vec3 angles : {Vec3(0, 0, 0), Vec3(0, 30, 0), Vec3(-40, 15, 0), Vec3(20, -70, 10)}) {
        SCOPED_TRACE(angles.y);
        camera.GetTransform().SetRotation(engine::Euler(angles));
        const engine::Transform& eye = camera.GetTransform();
        const auto corners = renderer.WorldCorners(camera);
        for (const Vec3& corner : corners)
            EXPECT_NEAR(glm::dot(corner - Vec3(2, 0, 10), eye.Forward()), 0.0f, 1e-5f);
        // The quad takes the camera's right and up axes and does not turn towards the camera's
        // position, so its edges measure 2 and 1 units along them.
        EXPECT_TRUE(VecNear(corners[3] - corners[0], eye.Right() * 2.0f));
        EXPECT_TRUE(VecNear(corners[1] - corners[0], eye.Up() * 1.0f));
        // The box for culling holds the quad whichever way the camera turned.
        const engine::Bounds bounds = renderer.GetBounds();
        // GetBounds is given no camera, so it has to allow for any facing: a corner lies sqrt(1 +
        // 0.25), about 1.12 units, from the centred pivot.
        for (const Vec3& corner : corners)
            EXPECT_TRUE(bounds.Contains(corner));
    }
}

TEST_F(SpriteRendererTest, FixedSpriteBoundsFollowTheTransform) {
    SpriteRenderer& renderer = MakeSprite({0, 0, 64, 32}, {0, 0}, 32);  // 2 x 1 from the pivot
    renderer.GetTransform().SetPosition({1, 2, 3});
    renderer.GetTransform().SetRotation(engine::Euler(0, 90, 0));
    const engine::Bounds bounds = renderer.GetBounds();
    // Turned about y, the quad's width runs along -z.
    EXPECT_TRUE(VecNear(bounds.Min(), {1, 2, 1}, 1e-5f));
    // The width of 2 covers z from 3 down to 1, the height of 1 covers y from 2 to 3, and the flat
    // quad has no extent in x.
    EXPECT_TRUE(VecNear(bounds.Max(), {1, 3, 3}, 1e-5f));
}

}  // namespace
}  // namespace sniper::testing
