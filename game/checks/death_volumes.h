#pragma once
// The death volumes of a level: trigger colliders on objects marked by a DeathTrigger, which an
// actor reacts to when it walks into them. An actor walks into one only when the layer matrix lets
// one of its colliders' layers touch the volume's layer.

#include <vector>

namespace engine {
class Collider;
class PhysicsLayers;
class SceneObject;
}  // namespace engine

namespace sniper::checks {

class LevelReport;

class DeathVolumes {
public:
    /// Finds the volumes; reports each one that has no trigger collider, since nothing enters it.
    DeathVolumes(const engine::SceneObject& levelRoot, const engine::PhysicsLayers& layers,
                 LevelReport& report);

    /// One actor's walk through the volumes: Sample at every stop of the walk, then Entered.
    class Walk {
    public:
        Walk(const DeathVolumes& volumes, const engine::SceneObject& actor,
             std::vector<const engine::Collider*> colliders);

        /// Notes the volumes that the actor overlaps where it stands now.
        void Sample();
        /// Reports each volume that the actor crossed but whose layer ignores all of the actor's;
        /// true when it crossed one that it touches (its walk ends there).
        bool Entered(LevelReport& report) const;

    private:
        const DeathVolumes& volumes_;
        const engine::SceneObject& actor_;
        std::vector<const engine::Collider*> colliders_;
        std::vector<bool> crossed_;
    };

private:
    struct Volume {
        const engine::SceneObject* object;
        std::vector<const engine::Collider*> triggers;
    };

    const engine::PhysicsLayers& layers_;
    std::vector<Volume> volumes_;
};

}  // namespace sniper::checks
