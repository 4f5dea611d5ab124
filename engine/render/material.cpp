/*
 * Holds a material as a shader name, a few plain fields and three tables keyed by property name.
 * Getters search one table and use a fallback when the name is absent. Setters for the tables
 * share one insert-or-replace helper, and each setter then raises version_, so that whoever keeps
 * data derived from the material can tell it is stale. Shader names are compared as exact,
 * case-sensitive text.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <iterator>

#include "engine/core/fields.h"

namespace engine {

namespace {

template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
    // The search takes the string_view directly, which the maps' std::less<> allows, so a
    // std::string key is built only for a new name. Setting "_Smoothness" to 0.5 and then to 0.3
    // leaves one entry holding 0.3.
    auto it = map.find(name);
    if (it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}

}  // namespace

bool Material::IsKnownShader(std::string_view name) {
    return std::find(std::begin(kShaders), std::end(kShaders), name) != std::end(kShaders);
}

MaterialBlend Material::ShaderBlend(std::string_view shader) {
    if (shader == "unlit_add" || shader == "particle_add") return MaterialBlend::Additive;
    if (shader == "particle") return MaterialBlend::Alpha;
    return MaterialBlend::Opaque;
}

// The name is not checked against kShaders here, and the version rises even when the same name is
// set again.
void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

bool Material::IsLit() const {
    return shader_ != "unlit" && shader_ != "unlit_add" && shader_ != "particle" && shader_ != "particle_add";
}

void Material::SetBlend(MaterialBlend blend) {
    blend_ = blend;
    ++version_;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : fallback;
}

void Material::SetColor(std::string_view name, const Color& color) {
    Put(colors_, name, color);
    ++version_;
}

bool Material::HasColor(std::string_view name) const {
    return colors_.contains(name);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
    ++version_;
}

bool Material::HasFloat(std::string_view name) const {
    return floats_.contains(name);
}

// An absent name and a property set to a null texture both come back null; HasTexture tells the
// two apart.
AssetRef<Texture2D> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second : AssetRef<Texture2D>();
}

void Material::SetTexture(std::string_view name, AssetRef<Texture2D> texture) {
    Put(textures_, name, std::move(texture));
    ++version_;
}

bool Material::HasTexture(std::string_view name) const {
    return textures_.contains(name);
}

void Material::SetMainTextureOffset(Vec2 offset) {
    mainTextureOffset_ = offset;
    ++version_;
}

void Material::SetMainTextureScale(Vec2 scale) {
    mainTextureScale_ = scale;
    ++version_;
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    ++version_;
}

void Material::Reflect(Fields& f) {
    f("shader", shader_);
    f("blend", blend_);
    f("mainTextureOffset", mainTextureOffset_);
    f("mainTextureScale", mainTextureScale_);
    f("renderQueue", renderQueue_);
}

}  // namespace engine
