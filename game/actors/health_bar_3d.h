#pragma once
// HealthBar3D: an actor's health as a row of blocks over its head, one block per health point.
// The row grows to the largest health it has shown and shows lost points as empty blocks.

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/template.h"
#include "engine/math/types.h"

namespace sniper {

class HealthBlock;

class HealthBar3D : public engine::Behaviour {
public:
    // ---- designer-set ----
    /// Parent of the blocks (this object when unset).
    engine::Ref<engine::Transform> _container;
    /// Copied once per block; its root carries a HealthBlock.
    engine::AssetRef<engine::Template> _healthBlock;
    /// Local offset from one block to the next (zero: every copy keeps the template's pose).
    engine::Vec3 _blockSpacing{0.0f};

    /// Shows `hp` full blocks, the rest empty; creates blocks until there are at least `hp`.
    void UpdateVisualHP(int hp);
    const std::vector<engine::Ref<HealthBlock>>& Blocks() const { return _healthBlocks; }

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<HealthBlock>> _healthBlocks;
};

}  // namespace sniper
