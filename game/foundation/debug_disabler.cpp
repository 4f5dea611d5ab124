/*
 * Both switches walk the same serialised list and skip null entries, and they keep no record of
 * earlier state, so enabling also activates objects that were already off.
 */
#include "game/foundation/debug_disabler.h"

#include "engine/core/fields.h"

namespace sniper {

void DebugDisabler::DisableAllObjects() {
    for (const auto& object : m_activePlayModeGOList) {
        if (object) object->SetActive(false);
    }
}

void DebugDisabler::EnableAllObjects() {
    for (const auto& object : m_activePlayModeGOList) {
        if (object) object->SetActive(true);
    }
}

void DebugDisabler::Reflect(engine::Fields& f) {
    f("m_activePlayModeGOList", m_activePlayModeGOList);
}

}  // namespace sniper
