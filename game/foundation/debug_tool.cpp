/*
 * Instance returns the recorded tool or has Init look it up on "PermanentGO", record it, detach it
 * from its parent and keep it across loads; a failed lookup records null, so the next call
 * searches again.
 */
#include "game/foundation/debug_tool.h"

#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "engine/loop/world.h"
#include "game/foundation/scene_loading.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<DebugTool>;
}

DebugTool* DebugTool::Instance() {
    if (DebugTool* recorded = Single::Recorded()) return recorded;
    return Init();
}

DebugTool* DebugTool::Init() {
    engine::SceneObject* holder = engine::World::Current().GetScene().FindObject("PermanentGO");
    DebugTool* tool = holder ? holder->Get<DebugTool>() : nullptr;
    Single::Record().instance = tool;
    if (tool) tool->Initialize();
    return tool;
}

void DebugTool::Initialize() {
    Owner().SetParent(nullptr);
    SceneLoading::KeepAcrossLoads(Owner());
    SetEnabled(true);
}

// The first tool created triggers the lookup; a later one on a different object destroys that
// whole object, not just this component.
void DebugTool::OnCreate() {
    DebugTool* recorded = Single::Recorded();
    if (!recorded) {
        Init();
    } else if (&recorded->Owner() != &Owner()) {
        engine::Destroy(Owner());
    }
}

void DebugTool::LoadScene0() {
    SceneLoading::LoadScene(0);
}
void DebugTool::LoadScene1() {
    SceneLoading::LoadScene(1);
}

}  // namespace sniper
