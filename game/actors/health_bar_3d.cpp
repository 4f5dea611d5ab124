/*
 * Matches the row to a health value in two passes: the first adds the blocks that are missing, the
 * second switches each block by its index. Blocks are not taken away when health falls, so a later
 * rise can reuse them.
 */
#include "game/actors/health_bar_3d.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/copy.h"
#include "engine/log/log.h"
#include "game/actors/health_block.h"

namespace sniper {

void HealthBar3D::UpdateVisualHP(int hp) {
    engine::Transform* container = _container.Get();
    engine::SceneObject& parent = container ? container->Owner() : Owner();
    while (static_cast<int>(_healthBlocks.size()) < hp) {
        if (!_healthBlock) {
            engine::Log::Error("HealthBar3D on {0}: no health block template", Owner().Name());
            // Ends only the growth; blocks that already exist are still switched below.
            break;
        }
        engine::SceneObject& copy = engine::CreateCopy(*_healthBlock, &parent);
        HealthBlock* block = copy.GetInChildren<HealthBlock>(true);
        if (!block) {
            engine::Log::Error("HealthBar3D on {0}: the health block template has no HealthBlock",
                               Owner().Name());
            engine::Destroy(copy);
            // Without leaving here the row would stay too short and the loop would go on making
            // copies.
            break;
        }
        engine::Transform& transform = copy.GetTransform();
        // The size before the new block is added serves as its index, so the third block sits two
        // spacings from the template's position.
        transform.SetLocalPosition(transform.LocalPosition() +
                                   _blockSpacing * static_cast<float>(_healthBlocks.size()));
        _healthBlocks.emplace_back(block);
    }
    for (size_t i = 0; i < _healthBlocks.size(); ++i) {
        HealthBlock* block = _healthBlocks[i].Get();
        if (!block) continue;
        if (static_cast<int>(i) < hp) {
            block->Activate();
        } else {
            block->Deactivate();
        }
    }
}

void HealthBar3D::Reflect(engine::Fields& f) {
    f("_container", _container);
    f("_healthBlock", _healthBlock);
    f("_blockSpacing", _blockSpacing);
}

}  // namespace sniper
