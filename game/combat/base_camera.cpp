#include "game/combat/base_camera.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/loop/world.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<BaseCamera>;
}

BaseCamera* BaseCamera::Instance() {
    return Single::Get([](BaseCamera&) {});
}

void BaseCamera::OnCreate() {
    // The newest rig wins; only the older rig component goes, its scene object stays.
    for (BaseCamera* rig : engine::World::Current().GetScene().FindAll<BaseCamera>()) {
        if (rig != this) {
            engine::DestroyNow(*rig);
            break;
        }
    }
    Instance();
    if (!target) target = &GetTransform();
    // _lastTarget stays empty, so the first step takes the offset.
    _camera = Get<engine::Camera>();
}

}  // namespace sniper
