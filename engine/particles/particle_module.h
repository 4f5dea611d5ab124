#pragma once
// ParticleModule: advances every active particle system once per frame in phase 6, in the order
// the systems were activated. Without this module in the world no particle moves.

#include <vector>

#include "engine/core/active_list.h"
#include "engine/core/ref.h"
#include "engine/loop/world_module.h"

namespace engine {

class ParticleSystem;

class ParticleModule : public WorldModule {
public:
    void OnAnimate(World& world, float frameSeconds) override;

    /// The active systems of a world (kept in its Statics, so they are known whether or not the
    /// module was added yet).
    struct Active {
        ActiveList<ParticleSystem> systems;
    };
    static void Track(ParticleSystem& system);
    static void Untrack(ParticleSystem& system);

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
