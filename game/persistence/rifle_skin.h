#pragma once
// RifleSkin: one skin entry of the progress record. The game adds none; the shape is kept so
// stored records keep their form.

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/persistence/status.h"

namespace sniper::Leveling {

struct RifleSkin {
    engine::Ref<engine::SceneObject> RifleModel;
    Leveling::Status Status{};

    void Reflect(engine::Fields& f) {
        f("RifleModel", RifleModel);
        f("Status", Status);
    }
};

}  // namespace sniper::Leveling
