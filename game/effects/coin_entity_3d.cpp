/*
 * Sizes a coin, starts its animation and lifts it a step each frame. Run must come first, since
 * the rise speed is 0 until then.
 */
#include "game/effects/coin_entity_3d.h"

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "game/effects/effect_copies.h"

namespace sniper {

void CoinEntity3D::Run(float size, float speed, float duration) {
    GetTransform().SetLocalScale({size, size, size});
    // Stored outside the animator check, so a coin without an animator still rises.
    speed_ = speed;
    if (engine::Animator* anim = animator.Get()) {
        anim->speed = speed;
        anim->Play("Show");
    }
    EffectCopies::Track(Owner(), duration);
}

void CoinEntity3D::OnFrame() {
    const float step = speed_ * engine::World::Current().GetClock().frameTime;
    GetTransform().Translate(engine::axis::Up * step, engine::Space::World);
}

void CoinEntity3D::Reflect(engine::Fields& f) {
    f("animator", animator);
}

}  // namespace sniper
