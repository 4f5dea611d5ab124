#pragma once
// The death volumes of a level: trigger colliders on objects marked by a DeathTrigger, which a
// plane or a rocket crashes into. The physics tells an actor of a trigger that one of its own
// colliders meets (one on the actor's object, or moved by a rigid body there), when the layer
// matrix lets the two layers touch and at least one of the two moves with a rigid body.

#include <vector>

namespace engine {
class Collider;
class PhysicsLayers;
class SceneObject;
}  // namespace engine

namespace sniper::checks {

class LevelReport;
struct ActorKind;

class DeathVolumes {
public:
    /// Finds the volumes; reports each one that has no trigger collider, since nothing enters it.
    DeathVolumes(const engine::SceneObject& levelRoot, const engine::PhysicsLayers& layers,
                 LevelReport& report);

    /// One actor's way through the volumes: Sample at every stop of its walk, then ReportPassed.
    class Walk {
    public:
        Walk(const DeathVolumes& volumes, const engine::SceneObject& actor, const ActorKind& kind);

        /// The actor has a collider that the physics tells of the triggers it meets.
        bool Hears() const { return !colliders_.empty(); }
        /// Notes the volumes that the actor overlaps where it stands now; true once it has entered
        /// one (its walk ends there).
        bool Sample();
        bool Entered() const { return entered_; }
        /// Reports each volume that the actor overlapped without entering it, and why; true when
        /// there was one.
        bool ReportPassed(LevelReport& report) const;

    private:
        struct Own {
            const engine::Collider* collider;
            bool moves;
        };
        struct Passed {
            /// Layers of the pairs that the matrix keeps apart, actor's then volume's.
            std::vector<int> actorLayers, volumeLayers;
            /// A pair overlapped on layers that touch, but neither side moves.
            bool bothStill = false;
            /// The volume that ended the walk is not passed, whatever else of the actor met it.
            bool entered = false;
            bool Any() const { return !entered && (bothStill || !actorLayers.empty()); }
        };

        const DeathVolumes& volumes_;
        const engine::SceneObject& actor_;
        const char* moves_;
        std::vector<Own> colliders_;
        std::vector<Passed> passed_;
        bool entered_ = false;
    };

private:
    struct Trigger {
        const engine::Collider* collider;
        bool moves;
    };
    struct Volume {
        const engine::SceneObject* object;
        std::vector<Trigger> triggers;
    };

    const engine::PhysicsLayers& layers_;
    std::vector<Volume> volumes_;
};

}  // namespace sniper::checks
