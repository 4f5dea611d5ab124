#pragma once
// Terrorist: parachutes or jumps in from a carrier a while after the level starts its actors,
// lands on the ground, runs its waypoint path over and over and, when shot, falls as a ragdoll
// and drops its dynamite.

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/actors/drop_in_actor.h"

namespace engine {
struct Contact;
class SkinnedMeshRenderer;
}  // namespace engine

namespace sniper::Actor {

class RagdollController;

class Terrorist : public DropInActor {
public:
    static constexpr std::string_view RunBool = "Run";
    static constexpr std::string_view GotDynamiteState = "Got dynamite";
    /// Game seconds from the landing to running off.
    static constexpr float kRunDelay = 1.5f;

    Terrorist() : DropInActor("PARATROOPER LANDING!") {}

    // ---- designer-set ----
    engine::Ref<engine::Transform> _parachute;
    engine::Ref<engine::SkinnedMeshRenderer> _parashuteSMR;
    engine::Ref<engine::SkinnedMeshRenderer> _backPackSMR;
    /// Carried until death, then dropped; needs a rigid body to fall.
    engine::Ref<engine::Transform> _dynamite;
    engine::Ref<engine::ParticleSystem> _VFXDeath;

    /// Leaves the parachute and backpack behind where they are; meant to be called by level data
    /// (the landing animation, for example).
    void RemoveParachute();
    RagdollController* Ragdoll() const { return _ragdoll.Get(); }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

protected:
    /// Holds every limb kinematic, so they ride along with the falling body, then jumps.
    void Jump() override;
    /// Runs off after a pause.
    void OnLanded() override;
    void Die() override;

private:
    void RunOff();

    engine::Ref<RagdollController> _ragdoll;
};

}  // namespace sniper::Actor
