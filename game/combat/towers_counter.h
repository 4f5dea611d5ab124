#pragma once
// TowersCounter: the HUD box that tells how many of the current level's protected buildings still
// stand ("2/3"), so that a player sees the threat grow before the last one falls. It reads the
// level after each frame, which also covers a restart or the next level; the text changes only when the
// count does.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace sniper {

class TowersCounter : public engine::Behaviour {
public:
    // ---- designer-set ----
    engine::Ref<engine::Text> _text;
    /// The tower picture beside the count (optional); hidden with the count in a level without
    /// protected buildings.
    engine::Ref<engine::Image> _icon;
    /// Colour of the count while every building stands, and once one has fallen.
    engine::Color _safeColor{1, 1, 1, 1};
    engine::Color _dangerColor{1, 0.36f, 0.3f, 1};

    void OnAfterFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    void Show(int standing, int total);

    int _shownStanding = -1;
    int _shownTotal = -1;
};

}  // namespace sniper
