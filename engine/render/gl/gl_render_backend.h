#pragma once
// GlRenderBackend: draws the world with OpenGL 3.3 core or GLES 3.0 in the context that is
// current when it is made (the window's). Every frame is drawn into an off-screen picture that
// EndFrame copies to the window, so ReadScreen gives the last frame at any time.
//
// Per camera (in the render module's order): its target (the picture, or a render texture whose
// CPU image is refreshed after the camera drew), its clear, then what each renderer prepares for
// the camera (Renderer::PrepareDraw): the opaque draws flat-shaded by one directional light, up
// to four point lights and ambient with the material's "_BaseColor", main texture (offset and
// scale) and "_EmissionColor" added, then the camera and world canvases it shows (depth-tested
// against the meshes), then the transparent draws back to front, blended as their materials say.
// World texts (TextRenderer3D) are baked here from the UI's glyph atlas and drawn with the
// transparent draws. Overlay canvases are drawn last, over every camera.
//
// The directional light is the brightest directional Light of the world; without one it is the
// backend's own (SetLight), which is what the scene looked like before levels set a sun.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/color32.h"
#include "engine/render/material.h"
#include "engine/geometry/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Canvas;
class GlMeshCache;
class GlProgram;
class GlRenderTarget;
class GlTextureCache;
class GlUiRenderer;
class GlWorldText;
class TextRenderer3D;
struct GlMeshBuffers;
struct RenderDraw;

class GlRenderBackend : public RenderBackend {
public:
    /// The directional light used while the world has no directional Light component.
    struct Light {
        /// Unit direction from surfaces towards the light (world space).
        Vec3 toLight = Vec3(0.35f, 0.85f, -0.40f);
        Color color{0.62f, 0.62f, 0.60f, 1.0f};
        Color ambient{0.42f, 0.43f, 0.46f, 1.0f};
    };

    /// Needs a current GL context; `gles` says whether it is GLES 3.0 (else desktop GL 3.3 core).
    explicit GlRenderBackend(bool gles);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    /// False when a shader program failed to build (the log says why); nothing is drawn then.
    bool IsValid() const { return valid_; }
    bool IsGles() const { return gles_; }
    /// The driver's GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)", ...).
    const std::string& RendererName() const { return rendererName_; }

    const Light& GetLight() const { return light_; }
    void SetLight(const Light& light);
    /// Whether EndFrame copies the picture to the window (on by default; off draws off-screen only).
    void SetPresentToWindow(bool present) { presentToWindow_ = present; }

    void BeginFrame(World& world) override;
    void DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers) override;
    void DrawCanvas(World& world) override;
    void EndFrame(World& world) override;
    /// The last frame, bottom row first, alpha opaque; black at the screen size before the first.
    void ReadScreen(Texture2D& destination) override;

private:
    struct TargetEntry {
        std::weak_ptr<RenderTexture> source;
        std::unique_ptr<GlRenderTarget> target;
        /// The texture's CPU image, drawn from the target while the texture lives.
        const Texture2D* image = nullptr;
    };
    struct CanvasRange {
        const Canvas* canvas = nullptr;
        int mode = 0;
        size_t begin = 0;
        size_t end = 0;
    };
    struct MaterialLook {
        const Material* material = nullptr;
        bool transparent = false;
        bool additive = false;
        bool lit = true;
    };
    /// Point lights as the shader takes them.
    struct PointLights {
        int count = 0;
        std::array<Vec3, 4> positions{};
        std::array<Vec3, 4> colors{};
        std::array<float, 4> ranges{};
    };
    /// One renderer's draw, on the GPU and ready to go.
    struct Item {
        const GlMeshBuffers* buffers = nullptr;
        Mat4 model{1.0f};
        MaterialLook look;
        bool cull = true;
        unsigned int fallbackTexture = 0;
        /// Drawn in place of the material's main texture when set.
        unsigned int texture = 0;
        /// A world text: drawn from the glyph atlas, baked again if the atlas changed meanwhile.
        TextRenderer3D* text = nullptr;
        uint64_t atlasGeneration = 0;
        PointLights points;
        float distance = 0;  // from the camera, for the transparent pass
    };

    void EnsureUiList();
    GlRenderTarget* TargetFor(const std::shared_ptr<RenderTexture>& texture);
    void Clear(const Camera& camera, bool firstOnScreen);
    MaterialLook LookOf(const Renderer& renderer, const RenderDraw& draw) const;
    /// What the renderer draws through the camera, uploaded; false when it draws nothing.
    bool Prepare(Renderer& renderer, const Camera& camera, Item& item);
    /// The world text baked for the camera from the glyph atlas; false when it shows nothing.
    bool PrepareText(TextRenderer3D& text, const Camera& camera, Item& item);
    /// The point lights that reach the renderer, when its look is lit.
    void GatherPointLights(const Renderer& renderer, Item& item) const;
    void DrawItem(const Item& item);
    void DrawCameraCanvases(const Camera& camera, const Mat4& viewProjection);
    void SetBlend(const MaterialLook& look);
    void ReadBack(GlRenderTarget& target, Texture2D& image);

    bool gles_ = false;
    bool valid_ = false;
    bool presentToWindow_ = true;
    std::string rendererName_;
    Light light_;

    std::unique_ptr<GlProgram> meshProgram_;
    struct MeshUniforms {
        int model = -1, viewProjection = -1, uvTransform = -1, baseColor = -1, emission = -1, lit = -1,
            opaque = -1, toLight = -1, lightColor = -1, ambient = -1, pointCount = -1, pointPosition = -1,
            pointColor = -1, pointRange = -1, glyph = -1;
    } uniforms_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlUiRenderer> ui_;
    std::unique_ptr<GlWorldText> worldText_;
    std::unique_ptr<GlRenderTarget> picture_;
    std::unordered_map<const RenderTexture*, TargetEntry> targets_;
    unsigned int particleTexture_ = 0;
    Material defaultMaterial_;

    World* world_ = nullptr;
    int64_t frame_ = 0;
    bool hasFrame_ = false;
    bool screenStarted_ = false;
    bool uiBuilt_ = false;
    std::vector<UiDrawCommand> uiCommands_;
    std::vector<CanvasRange> canvasRanges_;
    std::vector<Item> deferred_;
    Mesh bakeScratch_;
    std::vector<Color32> readBack_;
    bool reportedGlError_ = false;
};

}  // namespace engine
