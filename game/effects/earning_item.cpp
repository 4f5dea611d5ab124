/*
 * Fills in and starts one money number. Text and animation are optional, but the timed removal is
 * booked regardless, so an incomplete copy still goes.
 */
#include "game/effects/earning_item.h"

#include "engine/core/fields.h"
#include "game/effects/effect_copies.h"
#include "game/effects/money_text.h"

namespace sniper {

void EarningItem::SetAndShow(double moneyEarn) {
    if (engine::Text* text = earnText.Get()) text->SetText(MoneyText(moneyEarn));
    if (engine::Animator* anim = animator.Get()) anim->Play("Show");
    EffectCopies::Track(Owner(), kShowSeconds);
}

void EarningItem::Reflect(engine::Fields& f) {
    f("earnText", earnText);
    f("animator", animator);
}

}  // namespace sniper
