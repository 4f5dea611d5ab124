/*
 * Builds a headless game world whose only player is a scripted input source. Clicks and drags are
 * queued on that source, then frames run until it is idle, so the effects of a gesture have been
 * through the frame loop when the call returns.
 */
#include "tests/support/game_test_world.h"

#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/setup/game_world.h"

namespace sniper::testing {

GameTestWorld::GameTestWorld(TestWorldOptions options) : TestWorld(std::move(options)) {
    RegisterEverything();
    InstallGameModules(World());
    input_ = &engine::Input::Get().AddSource<engine::ScriptedInput>();
}

bool GameTestWorld::LoadScene(std::string_view contentPath) {
    engine::ContentErrors errors;
    // A load that returns true but recorded content errors still counts as failed.
    return engine::LoadSceneFile(contentPath, Scene(), errors) && errors.empty();
}

void GameTestWorld::RunScript() {
    while (!input_->Idle())
        Frames(1);
}

bool GameTestWorld::Click(std::string_view objectName) {
    engine::SceneObject* object = Scene().FindObject(objectName);
    if (!object) return false;
    std::optional<engine::Vec2> centre = engine::ScreenCenterOf(*object);
    if (!centre) return false;
    // What a finger there would touch first: the element itself (or a part of it), or a cover.
    std::vector<engine::Graphic*> under = engine::EventSystem::Get().ElementsUnderPointer(*centre);
    // Decided before the tap, because the tap's own frames may hide, move or remove the element.
    // The front entry counts as the topmost; a label inside a button passes as its descendant.
    bool reachable = !under.empty() && (&under.front()->Owner() == object ||
                                        under.front()->Owner().IsDescendantOf(*object));
    input_->Tap(*centre);
    RunScript();
    return reachable;
}

void GameTestWorld::Drag(engine::Vec2 from, engine::Vec2 to, int frames, bool useTouch) {
    input_->Drag(from, to, frames, useTouch);
    RunScript();
}

}  // namespace sniper::testing
