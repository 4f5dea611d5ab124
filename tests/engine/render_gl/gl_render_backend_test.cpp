/*
 * Draws small scenes through the GL backend and checks the pixels that come back. A test fills the
 * scene through the fixture's helpers, calls Frame() to render and read the screen into a stored
 * picture, then compares a few probe pixels. Probes read that picture, so a change to the scene
 * shows only after another Frame(). Several tests change one thing between two frames, which makes
 * the first frame the reference for the second.
 */
#include "engine/render/gl/gl_render_backend.h"

#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"
#include "tests/engine/render_gl/gl_test_fixture.h"

namespace gl_test {
namespace {

using engine::Camera;
using engine::CameraClear;

// The exact shade depends on the lighting, so red has only a lower bound while green and blue must
// stay near zero. The two corner probes lie outside the cube.
TEST_F(GlTest, CubeInFrontOfTheCameraShowsItsLitBaseColour) {
    MakeCamera();
    MakeShape("cube", {0, 0, 3}, MakeMaterial(Color::Red));
    Frame();
    const Color centre = Centre();
    EXPECT_GT(centre.r, 0.35f);
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
    EXPECT_TRUE(Near(Pixel(2, 2), kClear));
    EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), kClear));
    // The size comes from the screen read and has to match the world's screen, not the 64 by 64
    // window.
    EXPECT_EQ(Picture().Width(), kWidth);
    EXPECT_EQ(Picture().Height(), kHeight);
}

TEST_F(GlTest, FacesAreShadedByTheirOwnDirection) {
    MakeCamera();
    // Turned so that the front, a side and the top all show; flat shading gives each its shade.
    auto& cube = MakeShape("cube", {0, 0, 4}, MakeMaterial(Color::White), Vec3(2));
    cube.GetTransform().SetRotation(engine::Euler(-30, 40, 0));
    Frame();
    // Collects the distinct shades from every third pixel. The material is white, so the green
    // channel alone tells the shade, and values less than 0.02 apart count as one.
    std::vector<float> shades;
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) {
            Color c = Pixel(x, y);
            if (Near(c, kClear)) continue;
            bool known = false;
            for (float s : shades)
                known = known || std::abs(s - c.g) < 0.02f;
            if (!known) shades.push_back(c.g);
        }
    }
    EXPECT_GE(shades.size(), 3u);
}

TEST_F(GlTest, OnlyTheFrontOfAQuadIsDrawn) {
    MakeCamera();
    auto& quad = MakeShape("quad", {0, 0, 2}, MakeMaterial(Color::Green, "unlit"));
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Green));

    // Half a turn about y shows the camera the quad's back, which is culled, so the background
    // comes through.
    quad.GetTransform().SetRotation(engine::Euler(0, 180, 0));
    Frame();
    EXPECT_TRUE(Near(Centre(), kClear));

    // A mirrored quad reverses its triangles' order on the screen yet still faces the camera.
    quad.GetTransform().SetRotation(engine::kIdentity);
    quad.GetTransform().SetLocalScale({-1, 1, 1});
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Green));
}

TEST_F(GlTest, EmissionAddsToTheLitColour) {
    MakeCamera();
    auto material = MakeMaterial(Color::Black);
    auto& cube = MakeShape("cube", {0, 0, 3}, material);
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Black));

    // GetMaterial() gives this renderer its own copy. With a black base colour the emission is all
    // that is left to see, so the centre must equal it.
    cube.GetMaterial()->SetColor("_EmissionColor", Color{0, 0.8f, 0, 1});
    Frame();
    EXPECT_TRUE(Near(Centre(), Color{0, 0.8f, 0, 1}));
    // The shared asset is untouched: only this renderer's own copy glows.
    EXPECT_FALSE(material->HasColor("_EmissionColor"));
}

TEST_F(GlTest, MainTextureOffsetScrollsTheTexture) {
    MakeCamera();
    auto texture = engine::Texture2D::Create(2, 1);
    texture->SetPixel(0, 0, Color::Red);
    texture->SetPixel(1, 0, Color::Yellow);
    // Point filtering keeps the edge between the two texels sharp, so probes 15 pixels either side
    // of the centre read pure red or yellow and not a mix.
    texture->SetFilterMode(engine::TextureFilter::Point);
    auto material = MakeMaterial(Color::White, "unlit");
    material->SetMainTexture(texture);
    MakeShape("quad", {0, 0, 1}, material, Vec3(2));
    const int left = kWidth / 2 - 15;
    const int right = kWidth / 2 + 15;

    Frame();
    const Color leftBefore = Pixel(left, kHeight / 2);
    const Color rightBefore = Pixel(right, kHeight / 2);
    ASSERT_FALSE(Near(leftBefore, rightBefore));

    // Half a texture along u swaps the halves.
    material->SetMainTextureOffset({0.5f, 0.0f});
    Frame();
    EXPECT_TRUE(Near(Pixel(left, kHeight / 2), rightBefore));
    EXPECT_TRUE(Near(Pixel(right, kHeight / 2), leftBefore));
}

TEST_F(GlTest, ChangedMeshIsUploadedAgain) {
    MakeCamera();
    auto mesh = engine::Mesh::Cube();
    auto& cube = MakeShape("cube", {0, 0, 3}, MakeMaterial(Color::Red));
    cube.mesh = mesh;
    Frame();
    ASSERT_FALSE(Near(Centre(), kClear));

    // Moves the cube 10 units along x, well out of view. The vertices are edited in place, so
    // MarkChanged() has to announce that the uploaded copy is out of date.
    for (Vec3& v : mesh->vertices)
        v.x += 10;
    mesh->MarkChanged();
    Frame();
    EXPECT_TRUE(Near(Centre(), kClear));
}

TEST_F(GlTest, TransparentMaterialBlendsOverWhatIsBehind) {
    MakeCamera();
    MakeShape("quad", {0, 0, 3}, MakeMaterial(Color::Red, "unlit"), Vec3(4));
    MakeShape("quad", {0, 0, 2}, MakeMaterial(Color{0, 1, 0, 0.5f}, "unlit"), Vec3(2));
    Frame();
    // Half of the front colour plus half of what is behind: (0, 1, 0) * 0.5 + (1, 0, 0) * 0.5 =
    // (0.5, 0.5, 0).
    EXPECT_TRUE(Near(Centre(), Color{0.5f, 0.5f, 0, 1}));
}

TEST_F(GlTest, BlendingIsTheMaterialsWhateverItsShader) {
    MakeCamera();
    MakeShape("quad", {0, 0, 3}, MakeMaterial(Color::Red, "unlit"), Vec3(4));
    auto glow = MakeMaterial(Color::Green, "unlit");
    glow->SetBlend(engine::MaterialBlend::Additive);
    auto& front = MakeShape("quad", {0, 0, 2}, glow, Vec3(2));
    Frame();
    // Additive blending keeps the red behind in full, and (1, 0, 0) + (0, 1, 0) is yellow; opaque
    // drawing would leave plain green.
    EXPECT_TRUE(Near(Centre(), Color::Yellow));

    // An additive shader's own blending can be turned off in the material.
    auto solid = MakeMaterial(Color::Green, "unlit_add");
    solid->SetBlend(engine::MaterialBlend::Opaque);
    front.SetSharedMaterial(solid);
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Green));
}

// A kind of renderer the backend knows nothing of: a world-space square it bakes itself.
class SquareRenderer : public engine::Renderer {
public:
    Vec3 centre{0, 0, 3};
    bool PrepareDraw(const Camera& camera, engine::Mesh& scratch, engine::RenderDraw& draw) override {
        (void)camera;
        scratch = engine::Mesh();
        scratch.vertices = {centre + Vec3(-1, -1, 0), centre + Vec3(-1, 1, 0), centre + Vec3(1, 1, 0),
                            centre + Vec3(1, -1, 0)};
        // The two triangles share the diagonal from corner 0 to corner 2 and run round the square
        // the same way, so both face the same side.
        scratch.indices = {0, 1, 2, 0, 2, 3};
        // The draw only points at the caller's scratch mesh, so that mesh has to stay alive and
        // unchanged until the draw is done.
        draw.bakedMesh = &scratch;
        draw.lit = false;
        return true;
    }
};

TEST_F(GlTest, EveryRendererDrawsWhatItPrepares) {
    MakeCamera();
    auto& square = Scene().CreateObject("Square").Add<SquareRenderer>();
    square.SetSharedMaterial(MakeMaterial(Color::Green));
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Green));  // unlit as it asked, though its shader is lit
    EXPECT_TRUE(Near(Pixel(2, 2), kClear));
}

TEST_F(GlTest, CamerasDrawInDepthOrderWithTheirClearFlags) {
    Camera& below = MakeCamera("Below", Color::Red);
    Camera& above = MakeCamera("Above", Color::White);
    above.depth = 1;
    above.clearFlags = CameraClear::DepthOnly;
    // Bit 5 selects layer 5 alone and the other camera takes every layer but that one, so each
    // cube is seen by exactly one camera.
    above.cullingMask = 1 << 5;
    below.cullingMask = ~(1 << 5);
    auto& overlay = MakeShape("cube", {0, 0, 3}, MakeMaterial(Color::Green, "unlit"));
    overlay.Owner().SetLayer(5);
    // Nearer than the overlay cube, but its camera draws first, so the overlay ends on top.
    MakeShape("cube", {0, 0, 1.5f}, MakeMaterial(Color::Blue, "unlit"));
    Frame();
    EXPECT_TRUE(Near(Centre(), Color::Green));
    // Had Above cleared the colour too, this would be white; DepthOnly leaves Below's red in
    // place.
    EXPECT_TRUE(Near(Pixel(2, 2), Color::Red));
}

TEST_F(GlTest, RenderTextureCameraFillsItsImageAndShowsOnARawImage) {
    Camera& paint = MakeCamera("Paint", Color::Black);
    auto target = engine::RenderTexture::Create(32, 32);
    paint.targetTexture = target;
    // Only the painting camera sees layer 3, so the cube's green can reach the screen only through
    // the raw image.
    paint.cullingMask = 1 << 3;
    auto& cube = MakeShape("cube", {0, 0, 2}, MakeMaterial(Color::Green, "unlit"));
    cube.Owner().SetLayer(3);

    Camera& screen = MakeCamera("Screen", kClear);
    screen.cullingMask = ~(1 << 3);
    engine::SceneObject& canvas = MakeCanvas();
    auto& raw = MakeElement(canvas, "Picture", {60, 60}).Add<engine::RawImage>();
    raw.texture = target->Image();

    Frame();
    EXPECT_TRUE(Near(target->Image()->GetPixel(16, 16), Color::Green));
    EXPECT_TRUE(Near(target->Image()->GetPixel(0, 0), Color::Black));
    EXPECT_TRUE(Near(Centre(), Color::Green));
    // The raw image spans x 30 to 90 and y 50 to 110. The probe at (32, 52) falls just inside its
    // corner and shows the black that Paint cleared to.
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 28, kHeight / 2 - 28), Color::Black));
    EXPECT_TRUE(Near(Pixel(2, 2), kClear));
}

TEST_F(GlTest, LinesAndParticlesDrawWithTheirColours) {
    MakeCamera();
    auto& line = Scene().CreateObject("Line").Add<engine::LineRenderer>();
    line.positions = {{-1, 0.5f, 3}, {1, 0.5f, 3}};
    line.width = 0.3f;
    line.startColor = line.endColor = Color::Yellow;

    engine::SceneObject& sparks = Scene().CreateObject("Sparks");
    sparks.GetTransform().SetPosition({0, -0.5f, 3});
    auto& system = sparks.Add<engine::ParticleSystem>();
    auto& particles = sparks.Add<engine::ParticleSystemRenderer>();
    particles.SetSharedMaterial(MakeMaterial(Color::White, "particles"));
    // Emptied first so that the particle emitted below is the only one. With no velocity and a
    // lifetime of 10 it is still in place when the frame is drawn.
    system.Stop();
    system.Clear();
    engine::ParticleEmitParams spark;
    spark.position = Vec3(0);
    spark.velocity = Vec3(0);
    spark.startSize = 0.6f;
    spark.startLifetime = 10.0f;
    spark.startColor = Color::Red;
    system.Emit(spark, 1);

    Frame();
    // Projects y = 0.5 at depth 3 for a vertical view angle of 60 degrees: 0.5 / 3 / tan(30) is
    // about 0.289, times 80 gives 23 whole pixels, so lineY is 103. The particle at y = -0.5
    // mirrors it at 57.
    const int lineY =
        kHeight / 2 + static_cast<int>(0.5f / 3.0f / std::tan(glm::radians(30.0f)) * kHeight / 2);
    const int sparkY = kHeight - lineY;
    EXPECT_TRUE(Near(Pixel(kWidth / 2, lineY), Color::Yellow));
    // The centre of the soft spot is the particle's colour; its rim fades into the background.
    const Color spot = Pixel(kWidth / 2, sparkY);
    EXPECT_GT(spot.r, 0.8f);
    EXPECT_LT(spot.g, 0.1f);
}

TEST_F(GlTest, ScreenReadStartsAtTheBottomRow) {
    MakeCamera("Camera", Color::Black);
    engine::SceneObject& canvas = MakeCanvas();
    // Half the screen's height and centred 40 pixels below the middle, so it covers rows 0 to 79.
    // A read that began at the top row would swap the two colours checked below.
    auto& bottom = MakeElement(canvas, "Bottom", {kWidth, kHeight / 2.0f}, {0, -kHeight / 4.0f});
    bottom.Add<engine::RawImage>().color = Color::Red;
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, 1), Color::Red));
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 2), Color::Black));
    // Opaque even where the clear colour was not.
    EXPECT_EQ(Picture().GetPixel32(kWidth / 2, kHeight - 2).a, 255);
}

}  // namespace
}  // namespace gl_test
