#pragma once
// BuildingManager: the protected buildings of a level; raises AllBuildingsDestroyed when the
// last of them is destroyed.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace sniper {

class Building;

class BuildingManager : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// The buildings still standing; shrinks as they fall.
    std::vector<engine::Ref<Building>> _buildings;

    engine::Event<> AllBuildingsDestroyed;
    /// After each building that falls, with the buildings still standing.
    engine::Event<int> BuildingDestroyed;

    /// Buildings the level began with, and those still standing.
    int Total() const { return _total; }
    int Standing() const { return static_cast<int>(_buildings.size()); }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void OnBuildingDestroyed(Building& building);

    int _total = 0;
};

}  // namespace sniper
