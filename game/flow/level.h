#pragma once
// Level: the base component of a level template's root. The level manager makes a copy of a
// template for the current level counter; the copy owns everything of that level, so destroying
// its root destroys it all. Level::Instance() is the current level.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sniper {

class Level : public engine::Behaviour {
public:
    /// Camera viewpoint of this level (designer-set, optional).
    engine::Ref<engine::Transform> cameraPos;

    /// The current level: set by the level manager after the copy is complete, cleared when that
    /// level destroys itself. Null when there is none.
    static Level* Instance();
    static void SetInstance(Level* level);

    /// Clears Instance() when it is this level, and destroys the level's scene object (at the
    /// end of the frame).
    void DestroySelf();

    /// Places the menu camera at the level's viewpoint at once.
    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    struct Current {
        engine::Ref<Level> instance;
    };
    static Current& Statics();
};

}  // namespace sniper
