/*
 * Turns a JSON object into the colours and icon lists of the progress row. Load() walks the keys
 * once, sending colour keys to ReadColor() and icon keys to ReadIcons(), and collects problems in
 * the error list instead of stopping at the first one. RegisterAsset() connects Load() to the
 * asset store, which then supplies the parsed JSON, the path and itself for loading sprites.
 */
#include "game/ui/levels_progress_data.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace sniper {

namespace {

// Returns nullopt for a wrong shape or a non-numeric channel, which lets the caller keep its
// default colour. Numbers are taken as they are, without a range check.
std::optional<engine::Color> ReadColor(const engine::Json& value) {
    if (value.is_string()) return engine::Color::Parse(value.get<std::string>());
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    // Alpha starts at 1, so a three-element array such as [1, 0.5, 0] becomes the opaque colour
    // (1, 0.5, 0, 1).
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        channels[i] = value[i].get<float>();
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// Appends the sprites of one JSON array to `icons`. Each problem is reported under a path such as
// "/BossesIcons/2", so the faulty entry can be found in the file.
void ReadIcons(const engine::Json& value, std::string_view file, const std::string& key,
               std::vector<engine::AssetRef<engine::Sprite>>& icons, engine::ContentErrors& errors,
               engine::AssetStore* store) {
    if (!value.is_array()) {
        engine::ReportContentError(errors, std::string(file), "/" + key, "expected an array of sprite paths");
        return;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string path = fmt::format("/{}/{}", key, i);
        if (!value[i].is_string()) {
            engine::ReportContentError(errors, std::string(file), path, "expected a sprite path");
            continue;
        }
        // Without a store the entries are still checked for being strings, but the list stays
        // empty.
        if (!store) continue;
        engine::AssetRef<engine::Sprite> sprite =
            store->Load<engine::Sprite>(value[i].get<std::string>(), errors);
        if (!sprite) {
            engine::ReportContentError(errors, std::string(file), path,
                                       fmt::format("cannot load sprite \"{}\"", value[i].get<std::string>()));
        }
        // An icon that failed to load keeps its place, so the icons of later cycles stay where the
        // designer put them.
        icons.push_back(std::move(sprite));
    }
}

}  // namespace

// Only a root that is not an object gives null. Every other problem is added to `errors` and a
// usable object is still returned, so callers must look at `errors` to learn whether the content
// was valid.
std::shared_ptr<LevelsProgressData> LevelsProgressData::Load(const engine::Json& json, std::string_view file,
                                                             engine::ContentErrors& errors,
                                                             engine::AssetStore* store) {
    if (!json.is_object()) {
        engine::ReportContentError(errors, std::string(file), "", "expected an object");
        return nullptr;
    }
    auto data = std::make_shared<LevelsProgressData>();
    for (const auto& [key, value] : json.items()) {
        // Picks the member that a colour key writes to; null means the key is not a colour and is
        // tried as an icon list next.
        engine::Color* color = key == "DefaultCellColor"     ? &data->DefaultCellColor
                               : key == "CurrentCellColor"   ? &data->CurrentCellColor
                               : key == "CompletedCellColor" ? &data->CompletedCellColor
                                                             : nullptr;
        if (color) {
            if (auto read = ReadColor(value)) {
                *color = *read;
            } else {
                engine::ReportContentError(errors, std::string(file), "/" + key,
                                           "expected [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"");
            }
        } else if (key == "LocationsIcons") {
            ReadIcons(value, file, key, data->LocationsIcons, errors, store);
        } else if (key == "BossesIcons") {
            ReadIcons(value, file, key, data->BossesIcons, errors, store);
        } else {
            engine::ReportContentError(errors, std::string(file), "/" + key,
                                       fmt::format("unknown field \"{}\" of LevelsProgressData", key));
        }
    }
    // Both lists are indexed by the same cycle number, which wraps at the boss count, so a shorter
    // location list would leave some cycles without a location icon. Having more locations than
    // bosses is accepted.
    if (data->LocationsIcons.size() < data->BossesIcons.size()) {
        engine::ReportContentError(errors, std::string(file), "/LocationsIcons",
                                   "needs at least as many icons as BossesIcons");
    }
    return data;
}

void LevelsProgressData::RegisterAsset() {
    engine::AssetStore::RegisterLoader(typeid(LevelsProgressData),
                                       [](const engine::LoadRequest& request,
                                          engine::ContentErrors& errors) -> std::shared_ptr<engine::Asset> {
                                           // The loader accepts only requests that carry parsed
                                           // JSON; any other file is reported and gives no asset.
                                           if (!request.json) {
                                               engine::ReportContentError(errors, std::string(request.path),
                                                                          "", "expected a JSON file");
                                               return nullptr;
                                           }
                                           return Load(*request.json, request.path, errors, request.store);
                                       });
    engine::AssetStore::RegisterContentFolder("data", typeid(LevelsProgressData));
}

}  // namespace sniper
