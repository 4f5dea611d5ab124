/*
 * Each frame reads the stored number through CacheUtil, moves curValue part of the way towards it
 * and puts the result, shortened by GenericUI, into the text.
 */
#include "game/ui/set_value_with_anim.h"

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "game/persistence/cache_util.h"
#include "game/ui/generic_ui.h"

namespace sniper {

void SetValueWithAnim::OnFrame() {
    const double stored = CacheUtil::Get(valueName, 0.0);
    if (stored == curValue) return;
    const float frameTime = engine::World::Current().GetClock().frameTime;
    // From 0 towards 1000, with animSpeed 0.1 and a 0.02 s frame, the step is 1000 * 0.1 * 0.02 =
    // 2.
    currentValue = curValue + (stored - curValue) * animSpeed * frameTime;
    if (engine::Text* text = valueText.Get()) text->SetText(GenericUI::ShortMoney(currentValue));
    curValue = currentValue;
}

void SetValueWithAnim::Reflect(engine::Fields& f) {
    f("valueName", valueName);
    f("valueText", valueText);
    f("animSpeed", animSpeed);
}

}  // namespace sniper
