#pragma once
// RifleSkinManager: the skins of the progress record (always empty in this game).

#include <vector>

#include "engine/core/fields.h"
#include "game/persistence/rifle_skin.h"

namespace sniper::Leveling {

struct RifleSkinManager {
    std::vector<RifleSkin> _skins;

    void Reflect(engine::Fields& f) { f("_skins", _skins); }
};

}  // namespace sniper::Leveling
