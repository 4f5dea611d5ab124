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

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void OnBuildingDestroyed(Building& building);
};

}  // namespace sniper
