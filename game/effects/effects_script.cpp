/*
 * Raises a plus-money text a little each frame and leaves its removal to EffectCopies. SetUp fills
 * in the speed, the time and the text together, so call it right after the copy is made.
 */
#include "game/effects/effects_script.h"

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "game/effects/effect_copies.h"
#include "game/effects/money_text.h"

namespace sniper {

void EffectsScript::SetUp(double money, float existTimeSeconds, float moveSpeedPerSecond) {
    existTime = existTimeSeconds;
    moveSpeed = moveSpeedPerSecond;
    if (engine::Text* text = moneyText.Get()) text->SetText("+" + MoneyText(money));
    EffectCopies::Track(Owner(), existTime);
}

void EffectsScript::OnFrame() {
    // Frame time keeps the rise independent of frame rate: speed 50 over a 0.02 s frame moves 1
    // unit.
    const float step = moveSpeed * engine::World::Current().GetClock().frameTime;
    GetTransform().Translate(engine::axis::Up * step, engine::Space::World);
}

void EffectsScript::Reflect(engine::Fields& f) {
    f("existTime", existTime);
    f("moveSpeed", moveSpeed);
    f("moneyText", moneyText);
}

}  // namespace sniper
