#pragma once
// Material: a shader name and its named properties (colours, floats, textures), plus the main
// texture's offset and scale, its blending and its render queue. Renderers share material assets;
// a renderer that is asked for its materials gets its own copies (see Renderer).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/texture_2d.h"

namespace engine {

class Fields;

/// How a material's pixels combine with what is behind them.
enum class MaterialBlend : int32_t {
    Default = 0,   // as the shader draws: additive for the "_add" shaders, alpha for "particle"
    Opaque = 1,    // replaces what is behind, unless the colour is see-through or the queue transparent
    Alpha = 2,     // mixed by the alpha
    Additive = 3,  // added to what is behind (glows, beams, sparks)
};

class Material : public Asset {
public:
    static constexpr std::string_view kBaseColor = "_BaseColor";
    static constexpr std::string_view kMainTexture = "_MainTex";
    /// Draw order groups: opaque geometry first, then transparent.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    /// The shaders the renderers draw with (a new one is added here too); material files must
    /// name one of them.
    static constexpr std::string_view kShaders[] = {"lit",          "unlit", "unlit_add",  "particle",
                                                    "particle_add", "ui",    "ui_gradient"};
    static bool IsKnownShader(std::string_view name);
    /// The shader's own blending (Opaque for a shader it does not know).
    static MaterialBlend ShaderBlend(std::string_view shader);

    explicit Material(std::string shader = "lit") : shader_(std::move(shader)) {}

    /// An independent copy with the same properties and asset path.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader);
    /// Whether the shader shades by the scene's light (the unlit and particle shaders do not).
    bool IsLit() const;

    /// The blending as set (Default: the shader's), and as drawn (never Default).
    MaterialBlend BlendSetting() const { return blend_; }
    MaterialBlend Blend() const { return blend_ == MaterialBlend::Default ? ShaderBlend(shader_) : blend_; }
    void SetBlend(MaterialBlend blend);

    /// The colour property, or `fallback` when the material has none of that name.
    Color GetColor(std::string_view name, Color fallback = Color::Clear) const;
    void SetColor(std::string_view name, const Color& color);
    bool HasColor(std::string_view name) const;
    /// "_BaseColor", white when unset.
    Color color() const { return GetColor(kBaseColor, Color::White); }
    void SetColor(const Color& color) { SetColor(kBaseColor, color); }

    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);
    bool HasFloat(std::string_view name) const;

    /// The texture property (null when unset).
    AssetRef<Texture2D> GetTexture(std::string_view name) const;
    /// Setting a null texture keeps the property, empty.
    void SetTexture(std::string_view name, AssetRef<Texture2D> texture);
    bool HasTexture(std::string_view name) const;
    /// "_MainTex".
    AssetRef<Texture2D> MainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(AssetRef<Texture2D> texture) { SetTexture(kMainTexture, std::move(texture)); }
    /// Texture-coordinate offset and scale of the main texture (a scrolling beam moves the offset).
    Vec2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vec2 offset);
    Vec2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vec2 scale);

    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);

    using ColorMap = std::map<std::string, Color, std::less<>>;
    using FloatMap = std::map<std::string, float, std::less<>>;
    using TextureMap = std::map<std::string, AssetRef<Texture2D>, std::less<>>;
    const ColorMap& Colors() const { return colors_; }
    const FloatMap& Floats() const { return floats_; }
    const TextureMap& Textures() const { return textures_; }

    /// Bumps on every change, so the backend refreshes what it keeps of the material.
    uint64_t Version() const { return version_; }

    /// The material's plain fields as files name them ("shader", "blend", "mainTextureOffset",
    /// "mainTextureScale", "renderQueue"); the named colour, float and texture properties are
    /// tables of their own. For building a material from data: writing through it does not bump
    /// the version.
    void Reflect(Fields& f);

private:
    std::string shader_;
    MaterialBlend blend_ = MaterialBlend::Default;
    ColorMap colors_;
    FloatMap floats_;
    TextureMap textures_;
    Vec2 mainTextureOffset_{0.0f, 0.0f};
    Vec2 mainTextureScale_{1.0f, 1.0f};
    int renderQueue_ = kGeometryQueue;
    uint64_t version_ = 1;
};

}  // namespace engine
