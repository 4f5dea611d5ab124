#pragma once
// GlUiRenderer: draws UI draw commands — images (sprite, tint, fill), raw images, texts and mask
// brackets — through one program. Commands sharing a texture and stencil state become one draw
// call. Material properties the UI honours: "_OverrideWhite" (0 … 1 blend towards white),
// "_StencilComp" (the stencil comparison, 0 disabled … 8 always, 6 = not equal) and the four
// corner colours "_TopLeftColor", "_TopRightColor", "_BottomLeftColor", "_BottomRightColor"
// (a gradient over the element, as the level backgrounds use).

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/gl/text_layout.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class GlTextureCache;
class Image;
class RawImage;
class Text;

class GlUiRenderer {
public:
    GlUiRenderer(bool gles, GlTextureCache& textures);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool IsValid() const { return program_.IsValid(); }

    /// Draws `commands` in order through `viewProjection`: with `useWorldCorners` the commands'
    /// world corners (camera and world canvases), otherwise their screen corners in pixels. The
    /// caller sets the target, viewport and depth test; blending and stencil are set here.
    void Draw(std::span<const UiDrawCommand> commands, const Mat4& viewProjection, bool useWorldCorners);
    /// Once per frame: forgets the layouts of texts not drawn for a while.
    void EndFrame(int64_t frame);

    GlyphAtlas& Atlas() { return atlas_; }

private:
    struct Vertex {
        float position[3];
        float uv[2];
        uint8_t color[4];
        float style[2];  // whiteness, glyph flag
    };
    struct StencilState {
        bool test = false;
        GLenum func = GL_ALWAYS;
        GLint ref = 0;
        GLenum pass = GL_KEEP;
        bool colorWrite = true;
        bool operator==(const StencilState&) const = default;
    };
    struct Batch {
        GLint first = 0;
        GLsizei count = 0;
        GLuint texture = 0;
        StencilState stencil;
    };
    /// The element's quad: origin (bottom-left corner) and its two edges.
    struct Frame {
        Vec3 origin;
        Vec3 right;
        Vec3 up;
        Vec3 At(Vec2 unit) const { return origin + right * unit.x + up * unit.y; }
    };
    /// How one element's vertices are coloured.
    struct Paint {
        Color color = Color::White;
        bool gradient = false;
        Color bottomLeft, topLeft, topRight, bottomRight;
        float white = 0;
        Color32 At(Vec2 unit) const;
    };
    struct TextEntry {
        std::string text;
        const void* font = nullptr;
        int fontSize = 0;
        int fontStyle = 0;
        int alignment = 0;
        bool richText = true;
        bool bestFit = false;
        bool wrap = true;
        int bestFitMinSize = 0;
        int bestFitMaxSize = 0;
        float lineSpacing = 1;
        Vec2 size{0, 0};
        float pixelsPerUnit = 0;
        Color color;
        float alpha = 1;
        uint64_t generation = 0;
        int64_t lastUsed = 0;
        std::vector<TextQuad> quads;
    };

    void AddCommand(const UiDrawCommand& command, const Frame& frame, const StencilState& stencil);
    void AddImage(const Image& image, const Frame& frame, const Paint& paint, const StencilState& stencil);
    void AddRawImage(const RawImage& image, const Frame& frame, const Paint& paint,
                     const StencilState& stencil);
    void AddText(const Text& text, const UiDrawCommand& command, const Frame& frame, float whiteness,
                 const StencilState& stencil);
    /// The part unitMin … unitMax of the element's quad, showing uvMin … uvMax of the texture.
    void AddQuad(const Frame& frame, Vec2 unitMin, Vec2 unitMax, Vec2 uvMin, Vec2 uvMax, const Paint& paint,
                 GLuint texture, const StencilState& stencil);
    void Push(const Vec3& position, Vec2 uv, Color32 color, float white, float glyph);
    /// Starts a new batch unless the last one has the same texture and stencil state.
    void Use(GLuint texture, const StencilState& stencil);
    const TextEntry& Layout(const Text& text, const UiDrawCommand& command, Vec2 size, float pixelsPerUnit);

    GlProgram program_;
    GLint viewProjectionLocation_ = -1;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GlTextureCache& textures_;
    GlyphAtlas atlas_;
    TextLayout layout_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<TextRun> runs_;
    std::unordered_map<const Text*, TextEntry> texts_;
    int64_t frame_ = 0;
    bool worldPass_ = false;
};

}  // namespace engine
