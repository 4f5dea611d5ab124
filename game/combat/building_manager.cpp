/*
 * Tracks a level's buildings as they fall: it subscribes to each one's Destroyed event at
 * creation, and a report from a listed building removes its entry, announces the number left and,
 * once the list is empty, the end of them all.
 */
#include "game/combat/building_manager.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "game/combat/building.h"

namespace sniper {

void BuildingManager::OnCreate() {
    _total = static_cast<int>(_buildings.size());
    for (const auto& ref : _buildings) {
        if (Building* building = ref.Get()) {
            building->Destroyed.Add(*this, [this](Building& destroyed) { OnBuildingDestroyed(destroyed); });
        }
    }
}

void BuildingManager::OnBuildingDestroyed(Building& building) {
    auto it = std::find_if(_buildings.begin(), _buildings.end(),
                           [&](const engine::Ref<Building>& b) { return b == &building; });
    // A building that is no longer listed, such as one reporting twice, raises neither event.
    if (it == _buildings.end()) return;
    _buildings.erase(it);
    BuildingDestroyed.Raise(Standing());
    if (_buildings.empty()) AllBuildingsDestroyed.Raise();
}

void BuildingManager::Reflect(engine::Fields& f) {
    f("_buildings", _buildings);
}

}  // namespace sniper
