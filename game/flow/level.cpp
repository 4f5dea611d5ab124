/*
 * Tracks the current level in statics held by the world and, on creation, moves the menu camera to
 * the level's viewpoint if it has one.
 */
#include "game/flow/level.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/loop/world.h"
#include "game/motion/camera_mover.h"

namespace sniper {

Level::Current& Level::Statics() {
    return engine::World::Current().Statics<Current>();
}

Level* Level::Instance() {
    return Statics().instance.Get();
}

void Level::SetInstance(Level* level) {
    Statics().instance = level;
}

void Level::DestroySelf() {
    // The check keeps a level that is no longer current from clearing its successor's registration
    // when it is destroyed later.
    if (Instance() == this) SetInstance(nullptr);
    engine::Destroy(Owner());
}

void Level::OnCreate() {
    if (!cameraPos) return;
    if (CameraMover* camera = CameraMover::Instance()) camera->SetAndMoveToTarget(cameraPos.Get(), true, -1);
}

void Level::Reflect(engine::Fields& f) {
    f("cameraPos", cameraPos);
}

}  // namespace sniper
