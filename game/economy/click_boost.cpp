/*
 * Switches a boost on for a limited time at each accepted press: OnFrame asks IsClicked, moves
 * deactivateTime ahead and sets isActivated, then clears the flag once game time has passed that
 * moment. One instance is kept in the shared record, and a later duplicate destroys its own scene
 * object.
 */
#include "game/economy/click_boost.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/services/haptics.h"
#include "engine/ui/event_system.h"
#include "game/flow/main_data.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<ClickBoost>;
}

ClickBoost* ClickBoost::Instance() {
    if (ClickBoost* instance = Single::Recorded()) return instance;
    return Init();
}

ClickBoost* ClickBoost::Init() {
    return Single::Get([](ClickBoost& boost) { boost.Initialize(); });
}

void ClickBoost::Initialize() {
    Debug::D("ClickBoost.DebugEnabled");
    SetEnabled(true);
}

void ClickBoost::OnCreate() {
    ClickBoost* current = Single::Recorded();
    if (!current) current = Init();
    // Init searches for an instance and may find this very object, which then stays; only a
    // different recorded one makes this one go.
    if (!current || current == this) return;
    engine::Log::Info("Destroying " + Owner().Name() + ", caused by one singleton instance");
    engine::Destroy(Owner());
}

void ClickBoost::Activate() {
    Debug::D("Activate");
    isActivated = true;
}

void ClickBoost::Deactivate() {
    Debug::D("Deactivate");
    isActivated = false;
}

// Gives a haptic tap whenever it returns true, so it is meant to be asked once per frame.
bool ClickBoost::IsClicked() const {
    // The cheap tests first: asking the UI what is under the pointer walks the whole canvas tree,
    // and it only matters in the frame the pointer goes down.
    if (!engine::Input::Get().PointerPressed()) return false;
    const MainData* data = MainData::Instance();
    if (!data || !data->IsPlaying()) return false;
    const engine::EventSystem* events = engine::EventSystem::Find();
    if (events && events->IsPointerOverUi()) return false;
    engine::Haptics::Get().LightImpact();
    return true;
}

void ClickBoost::OnFrame() {
    const double now = engine::World::Current().GetClock().gameTime;
    if (IsClicked()) {
        // A new press restarts the time instead of adding to it: with a duration of 2, presses at
        // 10 and 11 end the boost after 13, not 14.
        deactivateTime = now + activateDuration;
        Activate();
    }
    if (isActivated && deactivateTime < now) Deactivate();
}

void ClickBoost::Reflect(engine::Fields& f) {
    f("activateDuration", activateDuration);
}

}  // namespace sniper
