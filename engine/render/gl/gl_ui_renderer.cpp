/*
 * Turns a list of UI draw commands into one vertex stream and a list of batches, then draws the
 * batches in command order, which blending and masks depend on. For each visible command Draw
 * works out a Frame and a StencilState, and AddCommand picks the Add method that appends the
 * triangles. Those methods call Use to open a batch, Push vertices, and raise the batch's count
 * themselves. Text layouts outlive the frame in texts_, and are redone when an input or the glyph
 * atlas generation changes; EndFrame drops the ones long unused.
 */
#include "engine/render/gl/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

constexpr std::string_view kOverrideWhite = "_OverrideWhite";
constexpr std::string_view kStencilComp = "_StencilComp";
constexpr std::string_view kTopLeft = "_TopLeftColor";
constexpr std::string_view kTopRight = "_TopRightColor";
constexpr std::string_view kBottomLeft = "_BottomLeftColor";
constexpr std::string_view kBottomRight = "_BottomRightColor";

// A graphic this transparent shows nothing (the shader discards such pixels anyway).
constexpr float kInvisibleAlpha = 0.001f;
// Text layouts not drawn for this many frames are dropped.
constexpr int64_t kTextKeepFrames = 300;

/// "_StencilComp" values 1 … 8 (0 switches the test off).
constexpr GLenum kStencilFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(a));
}

}  // namespace

// Blends the four corner colours by position and multiplies by the command's colour, so a fade
// applies to gradients too. Points outside the element take the colour of its nearest edge.
Color32 GlUiRenderer::Paint::At(Vec2 unit) const {
    if (!gradient) return Color32::FromColor(color);
    const float u = std::clamp(unit.x, 0.0f, 1.0f);
    const float v = std::clamp(unit.y, 0.0f, 1.0f);
    auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    // At u 0.25 and v 0.5 the two left corners weigh 0.375 each and the two right ones 0.125 each.
    Color corner = mix(mix(bottomLeft, bottomRight, u), mix(topLeft, topRight, u), v);
    return Color32::FromColor(Multiply(corner, color));
}

// The buffers are made even when the program fails to build; Draw then returns at once, as
// IsValid() is false.
GlUiRenderer::GlUiRenderer(bool gles, GlTextureCache& textures) : textures_(textures) {
    if (program_.Build("ui", gl_shaders::kUiVertex, gl_shaders::kUiFragment, gles)) {
        viewProjectionLocation_ = program_.Uniform("u_viewProjection");
        program_.Use();
        // A sampler value stays with the program, so setting it once is enough as long as Draw
        // binds its textures to unit 0.
        glUniform1i(program_.Uniform("u_texture"), 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex array remembers the layout and source buffer set below, and Draw only has to bind
    // it again. Locations 0 to 3 must agree with kUiVertex, and the offsets with Vertex.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, style)));
    glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Does not touch the batch's count; a caller that forgets to raise it leaves these vertices
// undrawn.
void GlUiRenderer::Push(const Vec3& position, Vec2 uv, Color32 color, float white, float glyph) {
    vertices_.push_back(Vertex{{position.x, position.y, position.z},
                               {uv.x, uv.y},
                               {color.r, color.g, color.b, color.a},
                               {white, glyph}});
}

// Must come before the Push calls of an element, because a new batch starts at the current end of
// vertices_. Only the last batch can be extended, which preserves the drawing order: textures A,
// B, A give three batches. An empty last batch is overwritten.
void GlUiRenderer::Use(GLuint texture, const StencilState& stencil) {
    const GLint first = static_cast<GLint>(vertices_.size());
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == texture && last.stencil == stencil) return;
        if (last.count == 0) {
            last = Batch{first, 0, texture, stencil};
            return;
        }
    }
    batches_.push_back(Batch{first, 0, texture, stencil});
}

void GlUiRenderer::AddQuad(const Frame& frame, Vec2 unitMin, Vec2 unitMax, Vec2 uvMin, Vec2 uvMax,
                           const Paint& paint, GLuint texture, const StencilState& stencil) {
    Use(texture, stencil);
    // The corners run bottom-left, top-left, top-right, bottom-right, and the uvs follow the same
    // order. Indices 0 1 2 and 0 2 3 split the quad along one diagonal, giving six vertices
    // without an index buffer.
    const Vec2 units[4] = {unitMin, {unitMin.x, unitMax.y}, unitMax, {unitMax.x, unitMin.y}};
    const Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    for (int index : {0, 1, 2, 0, 2, 3})
        Push(frame.At(units[index]), uvs[index], paint.At(units[index]), paint.white, 0);
    batches_.back().count += 6;
}

// Places the sprite inside the element and draws it as one quad, or as a triangle fan for a filled
// image. Without a sprite the white texture shows the plain tint.
void GlUiRenderer::AddImage(const Image& image, const Frame& frame, const Paint& paint,
                            const StencilState& stencil) {
    const Sprite* sprite = image.sprite.Get();
    const GLuint texture = sprite ? textures_.Get(sprite->GetTexture().Shared()) : textures_.White();
    const Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    const Vec2 uvMin = uv.Min();
    const Vec2 uvSize = uv.Size();

    // The drawn part of the element's rectangle (smaller with preserveAspect), in unit terms.
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    if (image.preserveAspect && sprite) {
        if (const UiRect* rect = image.GetRect()) {
            const Rect local = rect->LocalRect();
            const Rect drawn = image.DrawRect();
            // An element without area would divide by zero, so it keeps the full unit square. For
            // a local rectangle of 200 x 100 at the origin and a drawn part from x 50 to 150 at
            // full height, offset is (0.25, 0) and scale (0.5, 1).
            if (local.width > 0 && local.height > 0) {
                offset = (drawn.Min() - local.Min()) / local.Size();
                scale = drawn.Size() / local.Size();
            }
        }
    }

    if (image.type != ImageType::Filled) {
        AddQuad(frame, offset, offset + scale, uvMin, uvMin + uvSize, paint, texture, stencil);
        return;
    }
    // The points are fractions of the drawn part. Fewer than three enclose nothing, and returning
    // before Use avoids opening a batch for them.
    const std::vector<Vec2> fan = image.FillShape();
    if (fan.size() < 3) return;
    Use(texture, stencil);
    // The same fraction places the corner and picks the uv, so a partial fill crops the picture
    // instead of squeezing it. The gradient is read at the position within the whole element.
    auto point = [&](Vec2 p) {
        const Vec2 unit = offset + p * scale;
        Push(frame.At(unit), uvMin + p * uvSize, paint.At(unit), paint.white, 0);
    };
    // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4. This covers the shape properly only
    // if all of it can be seen from the first point, as in a convex outline.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        point(fan[0]);
        point(fan[i]);
        point(fan[i + 1]);
        batches_.back().count += 3;
    }
}

void GlUiRenderer::AddRawImage(const RawImage& image, const Frame& frame, const Paint& paint,
                               const StencilState& stencil) {
    // A null or empty texture comes back as white, so the quad shows the plain tint.
    const GLuint texture = textures_.Get(image.texture.Shared());
    const Rect uv = image.UvRect();
    AddQuad(frame, {0, 0}, {1, 1}, uv.Min(), uv.Max(), paint, texture, stencil);
}

// Returns the cached quads of a text, building them again if any input differs from the last
// build. The reference stays valid while other texts are added, since unordered_map does not move
// its elements; only EndFrame erases them.
const GlUiRenderer::TextEntry& GlUiRenderer::Layout(const Text& text, const UiDrawCommand& command, Vec2 size,
                                                    float pixelsPerUnit) {
    TextEntry& entry = texts_[&text];
    entry.lastUsed = frame_;
    const Font& font = text.GetFont();
    // Anything that influences the layout has to be compared here and copied below, or a change to
    // it would go on showing old quads. Colour and alpha count because the quads carry their own
    // colour. Comparing all inputs also covers a new Text at an old address.
    const bool same =
        entry.generation == atlas_.Generation() && entry.font == &font && entry.text == text.text &&
        entry.fontSize == text.fontSize && entry.fontStyle == static_cast<int>(text.fontStyle) &&
        entry.alignment == static_cast<int>(text.alignment) && entry.richText == text.richText &&
        entry.bestFit == text.bestFit && entry.wrap == text.wrap &&
        entry.bestFitMinSize == text.bestFitMinSize && entry.bestFitMaxSize == text.bestFitMaxSize &&
        entry.lineSpacing == text.lineSpacing && Near(entry.size.x, size.x) && Near(entry.size.y, size.y) &&
        Near(entry.pixelsPerUnit, pixelsPerUnit) && entry.color == command.color &&
        entry.alpha == command.alpha;
    if (same) return entry;

    entry.font = &font;
    entry.text = text.text;
    entry.fontSize = text.fontSize;
    entry.fontStyle = static_cast<int>(text.fontStyle);
    entry.alignment = static_cast<int>(text.alignment);
    entry.richText = text.richText;
    entry.bestFit = text.bestFit;
    entry.wrap = text.wrap;
    entry.bestFitMinSize = text.bestFitMinSize;
    entry.bestFitMaxSize = text.bestFitMaxSize;
    entry.lineSpacing = text.lineSpacing;
    entry.size = size;
    entry.pixelsPerUnit = pixelsPerUnit;
    entry.color = command.color;
    entry.alpha = command.alpha;

    runs_ = text.Runs();
    TextLayoutRequest request;
    // The request only points at runs_, which must therefore stay unchanged until Build returns.
    request.runs = &runs_;
    request.size = size;
    request.alignment = text.alignment;
    request.wrap = text.wrap;
    request.lineSpacing = text.lineSpacing;
    request.fontSize = text.fontSize;
    request.bestFit = text.bestFit;
    request.bestFitMinSize = text.bestFitMinSize;
    request.bestFitMaxSize = text.bestFitMaxSize;
    request.pixelsPerUnit = pixelsPerUnit;
    request.regularFace = atlas_.LoadFace(font.regularFile);
    request.boldFace = font.boldFile.empty() ? -1 : atlas_.LoadFace(font.boldFile);
    request.alpha = command.alpha;
    layout_.Build(request, atlas_, entry.quads);
    // Read after the build: if loading a face or building moved the generation on, an earlier
    // value would not match at the next draw and the text would be laid out again.
    entry.generation = atlas_.Generation();
    return entry;
}

void GlUiRenderer::AddText(const Text& text, const UiDrawCommand& command, const Frame& frame,
                           float whiteness, const StencilState& stencil) {
    const UiRect* rect = text.GetRect();
    if (!rect) return;
    const Vec2 size = rect->Size();
    if (size.x <= 0 || size.y <= 0) return;
    // The length of the bottom edge, unlike its x extent, does not shrink when the element is
    // rotated. An edge of 300 pixels on a text 200 units wide gives 1.5; an edge of no length
    // falls back to 1.
    const float edge = glm::length(command.screenCorners[3] - command.screenCorners[0]);
    float pixelsPerUnit = edge > 0 ? edge / size.x : 1.0f;
    // Texts in the world change their on-screen size as things move; steps of 1/8 octave keep
    // them from being laid out and rasterised anew at every size they pass through.
    if (worldPass_) pixelsPerUnit = std::exp2(std::round(std::log2(pixelsPerUnit) * 8.0f) / 8.0f);
    // In a world pass 1.5 has become about 1.54 here: its log2 of 0.585 times 8 is 4.68, which
    // rounds to 5, and 2 to the power 5/8 is 1.54. This does not resize the text on screen,
    // because the corners are divided by the element's size below.
    const TextEntry& entry = Layout(text, command, size, pixelsPerUnit);
    if (entry.quads.empty()) return;
    Use(atlas_.Texture(), stencil);
    for (const TextQuad& quad : entry.quads) {
        // Quad corners are expected in AddQuad's order, from bottom-left by way of top-left, so
        // the first uv pairs the left x with the bottom y.
        const Vec2 uvs[4] = {{quad.uvTopLeft.x, quad.uvBottomRight.y},
                             quad.uvTopLeft,
                             {quad.uvBottomRight.x, quad.uvTopLeft.y},
                             quad.uvBottomRight};
        // Colour comes from the layout and not from Paint, so a material's corner gradient does
        // not reach text, while whiteness does. The final 1 makes the shader read the red channel
        // as coverage.
        for (int index : {0, 1, 2, 0, 2, 3})
            Push(frame.At(quad.corners[index] / size), uvs[index], quad.color, whiteness, 1);
    }
    batches_.back().count += static_cast<GLsizei>(entry.quads.size() * 6);
}

// Collects the material's settings into a Paint and hands over by the graphic's type. A graphic of
// another type adds no vertices.
void GlUiRenderer::AddCommand(const UiDrawCommand& command, const Frame& frame, const StencilState& stencil) {
    const Graphic* graphic = command.graphic;
    const Material* material = graphic ? graphic->material.Get() : nullptr;
    Paint paint;
    paint.color = command.color;
    if (material) {
        paint.white = material->GetFloat(kOverrideWhite, 0.0f);
        // One corner colour is enough to switch the gradient on; corners not given are white,
        // which leaves the tint unchanged there.
        if (material->HasColor(kTopLeft) || material->HasColor(kBottomLeft) ||
            material->HasColor(kTopRight) || material->HasColor(kBottomRight)) {
            paint.gradient = true;
            paint.topLeft = material->GetColor(kTopLeft, Color::White);
            paint.topRight = material->GetColor(kTopRight, Color::White);
            paint.bottomLeft = material->GetColor(kBottomLeft, Color::White);
            paint.bottomRight = material->GetColor(kBottomRight, Color::White);
        }
    }
    // A command without a graphic becomes a plain rectangle in the command's colour.
    if (!graphic) {
        AddQuad(frame, {0, 0}, {1, 1}, {0, 0}, {1, 1}, paint, textures_.White(), stencil);
    } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        AddImage(*image, frame, paint, stencil);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
        AddRawImage(*raw, frame, paint, stencil);
    } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
        AddText(*text, command, frame, paint.white, stencil);
    }
}

// Collects the vertices and batches of all commands first, then uploads them once and draws. Masks
// count nesting in the stencil buffer, so the target needs one that reads 0 where no mask is open.
void GlUiRenderer::Draw(std::span<const UiDrawCommand> commands, const Mat4& viewProjection,
                        bool useWorldCorners) {
    if (!program_.IsValid() || commands.empty()) return;
    worldPass_ = useWorldCorners;
    vertices_.clear();
    batches_.clear();
    for (const UiDrawCommand& command : commands) {
        Frame frame;
        if (useWorldCorners) {
            // Corner 0 is the origin, corner 3 lies to its right and corner 1 above it. Corner 2
            // is not read, so the element is taken to be a parallelogram.
            const auto& c = command.worldCorners;
            frame = {c[0], c[3] - c[0], c[1] - c[0]};
        } else {
            const auto& c = command.screenCorners;
            frame = {Vec3(c[0], 0), Vec3(c[3] - c[0], 0), Vec3(c[1] - c[0], 0)};
        }
        StencilState stencil;
        const int depth = command.maskDepth;
        switch (command.kind) {
            case UiDrawKind::Graphic: {
                // Hidden by its colour or a canvas group: nothing to see, so nothing to rasterise.
                if (command.color.a <= kInvisibleAlpha) continue;
                const Material* material = command.graphic ? command.graphic->material.Get() : nullptr;
                const int comparison = material && material->HasFloat(kStencilComp)
                                           ? static_cast<int>(std::lround(material->GetFloat(kStencilComp)))
                                           : -1;
                // Without the property, a graphic inside masks draws only where the stencil equals
                // its depth. A value of 0 leaves the test off even inside a mask. At depth 1,
                // value 6 passes where the stencil is not 1, so outside the mask; values above 8
                // act as 8.
                if (comparison < 0) {
                    stencil.test = depth > 0;
                    stencil.func = GL_EQUAL;
                } else if (comparison > 0) {
                    stencil.test = true;
                    stencil.func = kStencilFunctions[std::min(comparison, 8)];
                }
                stencil.ref = depth;
                break;
            }
            // Raises the stencil only where it already equals the enclosing depth, so a nested
            // mask counts only inside its parent. At depth 0 covered pixels go from 0 to 1, and
            // graphics with maskDepth 1 then pass. The shape stays invisible unless
            // showMaskGraphic is set.
            case UiDrawKind::BeginMask:
                stencil = {true, GL_EQUAL, depth, GL_INCR, command.graphic && command.showMaskGraphic};
                break;
            // Takes back what BeginMask added: pixels at depth + 1 drop to depth. It has to cover
            // the same shape, or leftover counts would disturb later masks.
            case UiDrawKind::EndMask:
                stencil = {true, GL_EQUAL, depth + 1, GL_DECR, false};
                break;
        }
        AddCommand(command, frame, stencil);
    }
    if (vertices_.empty()) return;

    program_.Use();
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, &viewProjection[0][0]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A fresh store each call: the previous pass may still be reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Blending, culling and the depth mask are not put back at the end, so whatever draws next has
    // to set its own.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    GLuint boundTexture = 0;
    // Stands for the state GL is in before the first batch: test off, which the next line ensures,
    // and colour writes on, which the caller must provide.
    StencilState current;
    glDisable(GL_STENCIL_TEST);
    for (const Batch& batch : batches_) {
        if (batch.count == 0) continue;
        if (!(batch.stencil == current)) {
            if (batch.stencil.test) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(batch.stencil.func, batch.stencil.ref, 0xFF);
                // Only pixels that pass both the stencil and depth tests change the count.
                glStencilOp(GL_KEEP, GL_KEEP, batch.stencil.pass);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
            const GLboolean write = batch.stencil.colorWrite ? GL_TRUE : GL_FALSE;
            glColorMask(write, write, write, write);
            current = batch.stencil;
        }
        if (batch.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            boundTexture = batch.texture;
        }
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    // The last batch may be a closing mask with colour writes off, which would also block later
    // clears and drawing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glBindVertexArray(0);
}

// Layouts made after this call are stamped with this frame number. One stamped 100 survives frame
// 400 and is dropped at 401, when its age of 301 exceeds the limit.
void GlUiRenderer::EndFrame(int64_t frame) {
    frame_ = frame;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame - it->second.lastUsed > kTextKeepFrames) {
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
