#pragma once
// LevelsProgressUI: the row of level cells on the tap-to-start panel — completed, current and
// still to come within the current cycle — with the location and boss icons of the cycle.

#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/ui/levels_progress_data.h"

namespace sniper {

class LevelsProgressUI : public engine::Behaviour {
public:
    engine::AssetRef<LevelsProgressData> _data;
    /// Levels per cycle, for the icons; at least 1.
    int32_t _levelsInCycle = 5;
    engine::Ref<engine::Image> _locationIcon;
    engine::Ref<engine::Image> _bossIcon;
    /// The cells in order; the row wraps every _cells.size() levels.
    std::vector<engine::Ref<engine::Image>> _cells;

    /// Repaints the cells and the two icons from the game's level counter.
    void UpdateProgress();

    /// Developer shortcut: the K key advances the level counter and repaints.
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    void PaintCell(int32_t index, int32_t border);
};

}  // namespace sniper
