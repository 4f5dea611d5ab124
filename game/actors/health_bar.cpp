/*
 * Redraws the bar on each damage report from the actor's current health, not from the reported
 * amount, so a missed report does not leave it wrong after the next one.
 */
#include "game/actors/health_bar.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/actors/actor.h"

namespace sniper::Actor {

void HealthBar::OnCreate() {
    if (Actor* actor = _actor.Get()) actor->DamageReceived.Add(*this, [this](int) { OnDamageReceived(); });
    Owner().SetActive(false);
}

void HealthBar::OnDestroyed() {
    if (Actor* actor = _actor.Get()) actor->DamageReceived.Remove(*this);
}

void HealthBar::OnDamageReceived() {
    Actor* actor = _actor.Get();
    if (!actor) return;
    Owner().SetActive(actor->Health() > 0);
    if (engine::Image* image = _healthBar.Get()) {
        // Health 30 of 40 gives a fill of 0.75. A maximum of 0 gives an empty bar instead of a
        // division by zero.
        float fraction = actor->MaxHealth() != 0
                             ? static_cast<float>(actor->Health()) / static_cast<float>(actor->MaxHealth())
                             : 0.0f;
        image->SetFillAmount(fraction);
    }
}

void HealthBar::Reflect(engine::Fields& f) {
    f("_actor", _actor);
    f("_healthBar", _healthBar);
}

}  // namespace sniper::Actor
