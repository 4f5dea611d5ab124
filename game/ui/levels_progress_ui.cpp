/*
 * Paints the level row and the cycle's icons from the counter that PanelFlow supplies. The cells
 * wrap by their own count, while the icons advance every _levelsInCycle levels, so the two stay in
 * step only when those numbers are equal. Nothing here watches the counter: UpdateProgress() has
 * to be called after it changes.
 */
#include "game/ui/levels_progress_ui.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "game/ui/panel_flow.h"

namespace sniper {

void LevelsProgressUI::UpdateProgress() {
    LevelCounter* data = PanelFlow::Current().Levels();
    // The counter is checked when it is loaded; a negative one set in a run must still not index
    // before the lists.
    const int32_t level = data ? std::max(data->CurrentLevel(), 0) : 0;
    const auto cellCount = static_cast<int32_t>(_cells.size());
    if (cellCount > 0) {
        // With 5 cells and level 7 the border is 2: cells 0 and 1 are completed, 2 is current, 3
        // and 4 are still to come.
        for (int32_t i = 0; i < cellCount; ++i)
            PaintCell(i, level % cellCount);
    }

    if (!_data) return;
    const auto bossCount = static_cast<int32_t>(_data->BossesIcons.size());
    if (bossCount == 0) return;
    // The max prevents a division by zero. With 5 levels per cycle and 3 bosses, level 17 is in
    // cycle 3, which wraps to icon 0.
    const int32_t k = (level / std::max(1, _levelsInCycle)) % bossCount;
    if (_bossIcon) _bossIcon->sprite = _data->BossesIcons[k];
    if (_locationIcon && k < static_cast<int32_t>(_data->LocationsIcons.size())) {
        _locationIcon->sprite = _data->LocationsIcons[k];
    }
}

void LevelsProgressUI::PaintCell(int32_t index, int32_t border) {
    engine::Image* cell = _cells[index].Get();
    if (!cell || !_data) return;
    cell->color = index < border    ? _data->CompletedCellColor
                  : index == border ? _data->CurrentCellColor
                                    : _data->DefaultCellColor;
}

void LevelsProgressUI::OnFrame() {
    const engine::Input* input = engine::World::Current().FindModule<engine::Input>();
    if (!input || !input->GetKeyDown(engine::Key::K)) return;
    if (LevelCounter* data = PanelFlow::Current().Levels()) data->IncreaceLevel();
    UpdateProgress();
}

void LevelsProgressUI::Reflect(engine::Fields& f) {
    f("_data", _data);
    f("_levelsInCycle", _levelsInCycle);
    f("_locationIcon", _locationIcon);
    f("_bossIcon", _bossIcon);
    f("_cells", _cells);
}

}  // namespace sniper
