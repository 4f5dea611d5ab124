#pragma once
// EditorDatabase: the level database — the level templates in play order and one background
// material per level (the list may be shorter than the templates).

#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/data/template.h"
#include "engine/render/material.h"

namespace sniper {

class EditorDatabase : public engine::Behaviour {
public:
    /// Template of level index i at position i; an entry may be empty (a missing file).
    std::vector<engine::LazyAssetRef<engine::Template>> levelDatas;
    /// Background material of level index i at position i.
    std::vector<engine::AssetRef<engine::Material>> backgroundColors;

    /// The instance; the first access finds it. Null when the scene has none.
    static EditorDatabase* Instance();

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    static EditorDatabase* Init();
    void Initialize();
};

}  // namespace sniper
