#pragma once
// LevelsProgressData: the designer data of the level progress indicator — the three cell colours
// and the location and boss icons of each cycle. A data asset under content/data/:
//
//   { "DefaultCellColor": [r, g, b, a] or "#RRGGBB(AA)", "CurrentCellColor": ..., "CompletedCellColor": ...,
//     "LocationsIcons": ["sprites/...png", ...], "BossesIcons": ["sprites/...png", ...] }

#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/data/asset_store.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"

namespace sniper {

class LevelsProgressData : public engine::Asset {
public:
    /// Cells after the current one.
    engine::Color DefaultCellColor = engine::Color::Gray;
    /// The cell of the current level.
    engine::Color CurrentCellColor = engine::Color::Yellow;
    /// Cells before the current one.
    engine::Color CompletedCellColor = engine::Color::Green;
    /// Location icon per cycle; at least as many as BossesIcons.
    std::vector<engine::AssetRef<engine::Sprite>> LocationsIcons;
    /// Boss icon per cycle.
    std::vector<engine::AssetRef<engine::Sprite>> BossesIcons;

    /// Reads the asset from its JSON; problems go into `errors` and leave the defaults. Icons
    /// load through `store` (left out without one).
    static std::shared_ptr<LevelsProgressData> Load(const engine::Json& json, std::string_view file,
                                                    engine::ContentErrors& errors, engine::AssetStore* store);
    /// Registers the loader and the "data" content folder (safe to call more than once).
    static void RegisterAsset();
};

}  // namespace sniper
