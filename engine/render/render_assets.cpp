/*
 * Turns content files into materials, textures, sprites and render textures. For JSON assets, a
 * FieldReader fills an object or a small file struct through its Reflect method; the loader then
 * checks the values, reports bad ones into the shared error list and, where a default will do,
 * carries on with it. Sprites and render textures go through a struct because the finished asset
 * is built in one Create call from checked values. RegisterRenderAssets ties the loaders to asset
 * types and folders, and must run before the store can use them.
 */
#include "engine/render/render_assets.h"

#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/fields.h"
#include "engine/data/asset_store.h"
#include "engine/data/enum_names.h"
#include "engine/data/field_reader.h"

namespace engine {

namespace {

// What a sprite file holds; the rect defaults to the whole texture.
struct SpriteFile {
    AssetRef<Texture2D> texture;
    // Read as x, y, width, height: [10, 20, 32, 16] is a block 32 wide and 16 high with its
    // lower-left corner at (10, 20). The zeros only fill the field until then; LoadSprite tests
    // for the key itself, not for a zero rect.
    Vec4 rect{0.0f};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    void Reflect(Fields& f) {
        f("texture", texture);
        f("rect", rect);
        f("pivot", pivot);
        f("pixelsPerUnit", pixelsPerUnit);
    }
};

struct RenderTextureFile {
    int32_t width = 256;
    int32_t height = 256;
    bool depth = true;

    void Reflect(Fields& f) {
        f("width", width);
        f("height", height);
        f("depth", depth);
    }
};

}  // namespace

std::shared_ptr<Material> LoadMaterial(const Json& json, std::string_view file, ContentErrors& errors,
                                       AssetStore* store) {
    // The names must be known before ReadRecord below, because Reflect visits the blend field and
    // files give it as a word.
    RegisterEnumNamesOnce<MaterialBlend>({{"default", MaterialBlend::Default},
                                          {"opaque", MaterialBlend::Opaque},
                                          {"alpha", MaterialBlend::Alpha},
                                          {"additive", MaterialBlend::Additive}});
    FieldReader reader(std::string(file), store, errors);
    if (!reader.ExpectObject(json, "a material object")) return nullptr;
    auto material = std::make_shared<Material>();
    // Reflect covers only the plain fields. The three keys listed last are tables it does not
    // visit, and they are read separately further down.
    reader.ReadRecord(*material, "material", json, "", {"colors", "floats", "textures"});
    // The material starts as "lit", a known shader, so an unknown name here can only have come
    // from the file. That is why json.at("shader") below finds its key. After the error the
    // material falls back to "lit" and its other properties are still read.
    if (!Material::IsKnownShader(material->Shader())) {
        std::string names;
        for (std::string_view name : Material::kShaders)
            names += (names.empty() ? "" : ", ") + std::string(name);
        reader.Error("/shader", fmt::format("unknown shader (expected {}){}", names,
                                            FieldReader::Got(json.at("shader"))));
        material->SetShader("lit");
    }
    // The named properties, through the setters that keep each table.
    if (auto it = json.find("colors"); it != json.end()) {
        reader.ReadNamedValues<Color>(
            *it, "/colors", [&](const std::string& name, Color color) { material->SetColor(name, color); });
    }
    if (auto it = json.find("floats"); it != json.end()) {
        reader.ReadNamedValues<float>(
            *it, "/floats", [&](const std::string& name, float value) { material->SetFloat(name, value); });
    }
    if (auto it = json.find("textures"); it != json.end()) {
        reader.ReadNamedValues<AssetRef<Texture2D>>(
            *it, "/textures", [&](const std::string& name, AssetRef<Texture2D> texture) {
                material->SetTexture(name, std::move(texture));
            });
    }
    return material;
}

std::shared_ptr<Texture2D> LoadTexture(std::string_view bytes, std::string_view file, ContentErrors& errors) {
    auto texture = std::make_shared<Texture2D>();
    std::string problem;
    // The span views the caller's bytes without copying them, so they have to stay alive until
    // LoadPng returns.
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!texture->LoadPng(data, &problem)) {
        ReportContentError(errors, std::string(file), "", "not a readable PNG image: " + problem);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Sprite> LoadSprite(const Json& json, std::string_view file, ContentErrors& errors,
                                   AssetStore* store) {
    FieldReader reader(std::string(file), store, errors);
    if (!reader.ExpectObject(json, "a sprite object")) return nullptr;
    SpriteFile sprite;
    reader.ReadRecord(sprite, "sprite", json, "");
    // The default is 100, so a value of zero or less was read from the file and json.at finds the
    // key. With -5 the error is reported and the sprite continues at 100 pixels per unit.
    if (sprite.pixelsPerUnit <= 0.0f) {
        reader.Error("/pixelsPerUnit",
                     "expected a positive number" + FieldReader::Got(json.at("pixelsPerUnit")));
        sprite.pixelsPerUnit = 100.0f;
    }
    // A sprite cannot exist without a texture, so this ends the load, unlike the bad scale above.
    // Only an absent or null key is reported here; a texture that was named but is still empty
    // returns null with no further message from this function.
    if (!sprite.texture) {
        auto named = json.find("texture");
        if (named == json.end() || named->is_null()) reader.Error("", "the sprite names no texture");
        return nullptr;
    }
    const Texture2D& texture = *sprite.texture;
    // The texture has to be loaded by now, since its size supplies the default area: a 64 by 32
    // image without a "rect" gives {0, 0, 64, 32}.
    Rect area = json.contains("rect")
                    ? Rect{sprite.rect.x, sprite.rect.y, sprite.rect.z, sprite.rect.w}
                    : Rect{0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    return Sprite::Create(sprite.texture, area, sprite.pivot, sprite.pixelsPerUnit);
}

std::shared_ptr<RenderTexture> LoadRenderTexture(const Json& json, std::string_view file,
                                                 ContentErrors& errors) {
    // No store is needed, as none of the fields refers to another asset.
    FieldReader reader(std::string(file), nullptr, errors);
    if (!reader.ExpectObject(json, "a render texture object")) return nullptr;
    RenderTextureFile texture;
    reader.ReadRecord(texture, "render texture", json, "");
    // The pairs hold pointers into the struct, so resetting *size changes the value passed to
    // Create. A width of 0 with a height of 512 reports the width alone and creates a 256 by 512
    // texture. Both defaults are in range, so a bad size always has its key in the file.
    for (auto [key, size] : {std::pair{"width", &texture.width}, std::pair{"height", &texture.height}}) {
        if (*size >= 1 && *size <= Texture2D::kMaxSize) continue;
        reader.Error(FieldReader::At("", key),
                     fmt::format("expected a whole number of pixels from 1 to {}", Texture2D::kMaxSize) +
                         FieldReader::Got(json.at(key)));
        *size = 256;
    }
    return RenderTexture::Create(texture.width, texture.height, texture.depth);
}

void RegisterRenderAssets() {
    // Each return spells out std::shared_ptr<Asset>, because a lambda without a declared return
    // type needs the same type from every return.
    AssetStore::RegisterLoader(typeid(Material), [](const LoadRequest& request, ContentErrors& errors) {
        if (!request.json) {
            ReportContentError(errors, std::string(request.path), "", "a material is a .json file");
            return std::shared_ptr<Asset>();
        }
        return std::shared_ptr<Asset>(LoadMaterial(*request.json, request.path, errors, request.store));
    });
    AssetStore::RegisterLoader(typeid(Texture2D), [](const LoadRequest& request, ContentErrors& errors) {
        return std::shared_ptr<Asset>(LoadTexture(request.bytes, request.path, errors));
    });
    // A sprite comes either from JSON or straight from image bytes. The second path makes its own
    // texture from those bytes, and must test it for null before asking for its size.
    AssetStore::RegisterLoader(typeid(Sprite), [](const LoadRequest& request, ContentErrors& errors) {
        if (request.json)
            return std::shared_ptr<Asset>(LoadSprite(*request.json, request.path, errors, request.store));
        std::shared_ptr<Texture2D> texture = LoadTexture(request.bytes, request.path, errors);
        if (!texture) return std::shared_ptr<Asset>();
        Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        return std::shared_ptr<Asset>(Sprite::Create(texture, whole));
    });
    AssetStore::RegisterLoader(typeid(RenderTexture), [](const LoadRequest& request, ContentErrors& errors) {
        if (!request.json) {
            ReportContentError(errors, std::string(request.path), "", "a render texture is a .json file");
            return std::shared_ptr<Asset>();
        }
        return std::shared_ptr<Asset>(LoadRenderTexture(*request.json, request.path, errors));
    });
    AssetStore::RegisterContentFolder("materials", typeid(Material));
    AssetStore::RegisterContentFolder("textures", typeid(Texture2D));
    AssetStore::RegisterContentFolder("sprites", typeid(Sprite));
    AssetStore::RegisterContentFolder("render_textures", typeid(RenderTexture));
}

}  // namespace engine
