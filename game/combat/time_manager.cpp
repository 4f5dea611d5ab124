#include "game/combat/time_manager.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<TimeManager>;
}  // namespace

TimeManager* TimeManager::Instance() {
    return Single::Get([](TimeManager&) {});
}

void TimeManager::Apply(float timeScale) {
    engine::Clock& clock = engine::World::Current().GetClock();
    clock.timeScale = timeScale;
    clock.physicsStep = timeScale * FixedDeltaTimeMultiplier;
}

void TimeManager::SlowDown() {
    Apply(_slowTimeScale);
}

void TimeManager::ResumeNormal() {
    Apply(NormalTimeScale);
}

void TimeManager::OnCreate() {
    TimeManager* older = Single::Recorded();
    if (older && older != this) {
        engine::Log::Info("Destroying {0}, caused by one singleton instance", Owner().Name());
        engine::Destroy(older->Owner());
    }
    // The older one is still in the scene until the end of the frame, so a search would find it.
    Single::Record().instance = this;
    Single::Record().isInitialized = true;
}

void TimeManager::Reflect(engine::Fields& f) {
    f("_slowTimeScale", _slowTimeScale);
}

}  // namespace sniper
