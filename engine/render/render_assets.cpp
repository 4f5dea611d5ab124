#include "engine/render/render_assets.h"

#include <optional>
#include <string>

#include "engine/data/asset_store.h"

namespace engine {

namespace {

std::string Got(const Json& value) {
    return ", got " + DescribeJson(value);
}

std::string Pointer(std::string_view parent, std::string_view key) {
    std::string path(parent);
    AppendJsonPointer(path, key);
    return path;
}

std::optional<Color> ReadColor(const Json& value) {
    if (value.is_string()) return Color::Parse(value.get_ref<const std::string&>());
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        channels[i] = value[i].get<float>();
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Vec2> ReadVec2(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        return std::nullopt;
    }
    return Vec2(value[0].get<float>(), value[1].get<float>());
}

// Visits the members of an object-valued key, or reports that it is not an object.
template <class Visit>
void ForEachMember(const Json& value, const std::string& path, std::string_view file, ContentErrors& errors,
                   Visit&& visit) {
    if (!value.is_object()) {
        ReportContentError(errors, std::string(file), path,
                           "expected an object of named properties" + Got(value));
        return;
    }
    for (const auto& [name, member] : value.items())
        visit(name, member, Pointer(path, name));
}

}  // namespace

std::shared_ptr<Material> LoadMaterial(const Json& json, std::string_view file, ContentErrors& errors,
                                       AssetStore* store) {
    const std::string fileName(file);
    if (!json.is_object()) {
        ReportContentError(errors, fileName, "", "expected a material object" + Got(json));
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    for (const auto& [key, value] : json.items()) {
        const std::string path = Pointer("", key);
        if (key == "shader") {
            if (value.is_string() && Material::IsKnownShader(value.get_ref<const std::string&>())) {
                material->SetShader(value.get<std::string>());
            } else {
                std::string names;
                for (std::string_view name : Material::kShaders)
                    names += (names.empty() ? "" : ", ") + std::string(name);
                ReportContentError(
                    errors, fileName, path,
                    (value.is_string() ? "unknown shader (expected " : "expected a shader name (") + names +
                        ")" + Got(value));
            }
        } else if (key == "colors") {
            ForEachMember(
                value, path, file, errors, [&](const std::string& name, const Json& v, const std::string& p) {
                    if (std::optional<Color> color = ReadColor(v)) {
                        material->SetColor(name, *color);
                    } else {
                        ReportContentError(errors, fileName, p,
                                           "expected [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"" + Got(v));
                    }
                });
        } else if (key == "floats") {
            ForEachMember(value, path, file, errors,
                          [&](const std::string& name, const Json& v, const std::string& p) {
                              if (v.is_number()) {
                                  material->SetFloat(name, v.get<float>());
                              } else {
                                  ReportContentError(errors, fileName, p, "expected a number" + Got(v));
                              }
                          });
        } else if (key == "textures") {
            ForEachMember(value, path, file, errors,
                          [&](const std::string& name, const Json& v, const std::string& p) {
                              if (v.is_null()) {
                                  material->SetTexture(name, nullptr);
                              } else if (v.is_string()) {
                                  AssetRef<Texture2D> texture;
                                  if (store) {
                                      texture = store->Load<Texture2D>(v.get<std::string>(), errors,
                                                                       {fileName, p, "texture"});
                                  }
                                  material->SetTexture(name, std::move(texture));
                              } else {
                                  ReportContentError(errors, fileName, p,
                                                     "expected a texture file path or null" + Got(v));
                              }
                          });
        } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
            if (std::optional<Vec2> v = ReadVec2(value)) {
                if (key == "mainTextureOffset") {
                    material->SetMainTextureOffset(*v);
                } else {
                    material->SetMainTextureScale(*v);
                }
            } else {
                ReportContentError(errors, fileName, path, "expected an array of 2 numbers" + Got(value));
            }
        } else if (key == "renderQueue") {
            if (value.is_number_integer()) {
                material->SetRenderQueue(value.get<int>());
            } else {
                ReportContentError(errors, fileName, path, "expected an integer" + Got(value));
            }
        } else {
            ReportContentError(errors, fileName, path,
                               "unknown material field (expected shader, colors, floats, textures, "
                               "mainTextureOffset, mainTextureScale or renderQueue)");
        }
    }
    return material;
}

std::shared_ptr<Texture2D> LoadTexture(std::string_view bytes, std::string_view file, ContentErrors& errors) {
    auto texture = std::make_shared<Texture2D>();
    std::string problem;
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!texture->LoadPng(data, &problem)) {
        ReportContentError(errors, std::string(file), "", "not a readable PNG image: " + problem);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Sprite> LoadSprite(const Json& json, std::string_view file, ContentErrors& errors,
                                   AssetStore* store) {
    const std::string fileName(file);
    if (!json.is_object()) {
        ReportContentError(errors, fileName, "", "expected a sprite object" + Got(json));
        return nullptr;
    }
    AssetRef<Texture2D> texture;
    std::optional<Rect> rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    for (const auto& [key, value] : json.items()) {
        const std::string path = Pointer("", key);
        if (key == "texture") {
            if (value.is_string()) {
                if (store) {
                    texture =
                        store->Load<Texture2D>(value.get<std::string>(), errors, {fileName, path, "texture"});
                }
            } else {
                ReportContentError(errors, fileName, path, "expected a texture file path" + Got(value));
            }
        } else if (key == "rect") {
            bool ok = value.is_array() && value.size() == 4;
            for (size_t i = 0; ok && i < 4; ++i)
                ok = value[i].is_number();
            if (ok) {
                rect = Rect{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                            value[3].get<float>()};
            } else {
                ReportContentError(errors, fileName, path,
                                   "expected [x, y, width, height] in pixels" + Got(value));
            }
        } else if (key == "pivot") {
            if (std::optional<Vec2> v = ReadVec2(value)) {
                pivot = *v;
            } else {
                ReportContentError(errors, fileName, path, "expected an array of 2 numbers" + Got(value));
            }
        } else if (key == "pixelsPerUnit") {
            if (value.is_number() && value.get<float>() > 0.0f) {
                pixelsPerUnit = value.get<float>();
            } else {
                ReportContentError(errors, fileName, path, "expected a positive number" + Got(value));
            }
        } else {
            ReportContentError(errors, fileName, path,
                               "unknown sprite field (expected texture, rect, pivot or pixelsPerUnit)");
        }
    }
    if (!texture) {
        if (!json.contains("texture"))
            ReportContentError(errors, fileName, "", "the sprite names no texture");
        return nullptr;
    }
    Rect area = rect.value_or(
        Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
    return Sprite::Create(texture, area, pivot, pixelsPerUnit);
}

std::shared_ptr<RenderTexture> LoadRenderTexture(const Json& json, std::string_view file,
                                                 ContentErrors& errors) {
    const std::string fileName(file);
    if (!json.is_object()) {
        ReportContentError(errors, fileName, "", "expected a render texture object" + Got(json));
        return nullptr;
    }
    int size[2] = {256, 256};
    bool depth = true;
    for (const auto& [key, value] : json.items()) {
        const std::string path = Pointer("", key);
        if (key == "width" || key == "height") {
            if (value.is_number_integer() && value.get<int64_t>() > 0 &&
                value.get<int64_t>() <= Texture2D::kMaxSize) {
                size[key == "width" ? 0 : 1] = value.get<int>();
            } else {
                ReportContentError(errors, fileName, path,
                                   "expected a whole number of pixels from 1 to " +
                                       std::to_string(Texture2D::kMaxSize) + Got(value));
            }
        } else if (key == "depth") {
            if (value.is_boolean()) {
                depth = value.get<bool>();
            } else {
                ReportContentError(errors, fileName, path, "expected true or false" + Got(value));
            }
        } else {
            ReportContentError(errors, fileName, path,
                               "unknown render texture field (expected width, height or depth)");
        }
    }
    return RenderTexture::Create(size[0], size[1], depth);
}

void RegisterRenderAssets() {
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
