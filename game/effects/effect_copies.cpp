/*
 * Holds references to the effect copies in the current world's own storage. Dead entries are swept
 * out whenever the list is fetched, so tracking, clearing and counting start from live ones.
 */
#include "game/effects/effect_copies.h"

#include <algorithm>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/loop/world.h"

namespace sniper::EffectCopies {

namespace {

struct Live {
    std::vector<engine::Ref<engine::SceneObject>> copies;
};

std::vector<engine::Ref<engine::SceneObject>>& Copies() {
    auto& copies = engine::World::Current().Statics<Live>().copies;
    std::erase_if(copies, [](const engine::Ref<engine::SceneObject>& copy) { return !copy; });
    return copies;
}

}  // namespace

void Track(engine::SceneObject& copy, float seconds) {
    Copies().emplace_back(&copy);
    // A seconds value of -1 skips only the timer; the copy stays listed for DestroyAll.
    if (seconds >= 0) engine::Destroy(copy, seconds);
}

void DestroyAll() {
    for (const engine::Ref<engine::SceneObject>& copy : Copies()) {
        if (engine::SceneObject* object = copy.Get()) engine::Destroy(*object);
    }
}

int LiveCount() {
    return static_cast<int>(Copies().size());
}

}  // namespace sniper::EffectCopies
