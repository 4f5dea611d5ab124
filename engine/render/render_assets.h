#pragma once
// Loaders of the render assets from content files, and their registration with the asset store.
//
//   materials/*.json        {"shader": "lit", "blend": "additive" (optional: as the shader draws),
//                            "colors": {"_BaseColor": [r, g, b, a], "_EmissionColor": "#FF2000"},
//                            "floats": {"_Smoothness": 0.2},
//                            "textures": {"_MainTex": "textures/laser.png"},
//                            "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1],
//                            "renderQueue": 2000}
//   textures/*.png          a Texture2D
//   sprites/*.png           a Sprite of the whole image, pivot at the centre
//   sprites/*.json          {"texture": "textures/ui.png", "rect": [x, y, w, h],
//                            "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
//   render_textures/*.json  {"width": 512, "height": 512, "depth": true}
//
// Their values are read by the field reader (field_reader.h), as in scene files; "blend" is one of
// "default", "opaque", "alpha" or "additive".

#include <memory>
#include <string_view>

#include "engine/data/content_error.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace engine {

class AssetStore;

/// A material from its JSON; every problem goes into `errors` (under `file`) and the material
/// keeps its defaults there. Textures are loaded through `store` (left empty without one).
/// Null only when `json` is not an object.
std::shared_ptr<Material> LoadMaterial(const Json& json, std::string_view file, ContentErrors& errors,
                                       AssetStore* store = nullptr);
/// A texture from PNG bytes, or null with the problem in `errors`.
std::shared_ptr<Texture2D> LoadTexture(std::string_view bytes, std::string_view file, ContentErrors& errors);
/// A sprite from its JSON (texture through `store`); null when no texture could be had.
std::shared_ptr<Sprite> LoadSprite(const Json& json, std::string_view file, ContentErrors& errors,
                                   AssetStore* store);
std::shared_ptr<RenderTexture> LoadRenderTexture(const Json& json, std::string_view file,
                                                 ContentErrors& errors);

/// Registers the loaders above and the content folders "materials", "textures", "sprites" and
/// "render_textures" with the asset store. Safe to call more than once.
void RegisterRenderAssets();

}  // namespace engine
