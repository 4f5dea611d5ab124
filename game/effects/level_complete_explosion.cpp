/*
 * Plays the shared particle show over this component's own entries and gives callers one
 * registered instance to start it on. The running routine works directly on m_data through a
 * pointer, so it sees edits to the list while it runs.
 */
#include "game/effects/level_complete_explosion.h"

#include "engine/core/fields.h"
#include "engine/core/single_instance.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<LevelCompleteExplosion>;
}

LevelCompleteExplosion* LevelCompleteExplosion::Instance() {
    return Single::Get([](LevelCompleteExplosion& explosion) { explosion.SetEnabled(true); });
}

void LevelCompleteExplosion::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Instance(); });
}

void LevelCompleteExplosion::PlayEffect() {
    StartRoutine(RunParticleShow(&m_data, m_lifetime));
}

void LevelCompleteExplosion::Reflect(engine::Fields& f) {
    f("m_data", m_data);
    f("m_lifetime", m_lifetime);
}

}  // namespace sniper
