#pragma once
// Behaviour: a component with an enabled flag that receives the lifecycle messages of the frame
// loop. All messages are optional; the loop skips a per-frame message after it learns that a
// behaviour does not override it.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/loop/routine.h"

namespace engine {

class Collider;
struct Contact;

/// The per-frame messages that the scene sends through lists kept in scene order.
enum class FrameMessage { PhysicsStep, Frame, AfterFrame, AfterRender };
inline constexpr int kFrameMessageCount = 4;

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourTag{}) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object and all the object's ancestors are active.
    bool IsActiveAndEnabled() const;

    /// Runs the routine's first step now; the routine belongs to this behaviour and stops when
    /// its object is deactivated or destroyed. Refused (empty handle) while the object is
    /// inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Once, when the object is first active in the scene (load, copy, first activation).
    virtual void OnCreate() {}
    /// After OnCreate and at every later activation or enabling.
    virtual void OnActivate() {}
    /// Once, before the first OnPhysicsStep or OnFrame, only while enabled.
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() { Skip(FrameMessage::PhysicsStep); }
    virtual void OnFrame() { Skip(FrameMessage::Frame); }
    virtual void OnAfterFrame() { Skip(FrameMessage::AfterFrame); }
    virtual void OnAfterRender() { Skip(FrameMessage::AfterRender); }
    /// At deactivation, disabling and destruction (when OnActivate ran before).
    virtual void OnDeactivate() {}
    /// At destruction, when OnCreate ran.
    virtual void OnDestroyed() {}
    /// A trigger collider touched one of this object's colliders (or this object's trigger was
    /// touched), after the physics step.
    virtual void OnTriggerEntered(Collider& other) { (void)other; }
    virtual void OnTriggerExited(Collider& other) { (void)other; }
    /// A solid contact began, after the physics step.
    virtual void OnCollision(const Contact& contact) { (void)contact; }

    bool HasCreated() const { return created_; }
    bool HasActivated() const { return activated_; }

private:
    friend class Scene;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class World;

    void TrackRoutine(RoutineHandle handle);
    // Reached only through a message this class does not override: its list drops it.
    void Skip(FrameMessage message) { skips_ |= static_cast<uint8_t>(1u << static_cast<int>(message)); }
    bool Skips(int message) const { return (skips_ >> message) & 1u; }

    bool enabled_ = true;
    bool created_ = false;
    bool activated_ = false;
    bool firstFrameDone_ = false;
    bool firstFramePending_ = false;
    bool queuedForLists_ = false;
    uint8_t skips_ = 0;    // a bit per FrameMessage
    int listPlaces_ = -1;  // the scene's record of where it stands in each list
    std::vector<RoutineHandle> routines_;
};

/// The component as a behaviour, or null.
inline Behaviour* AsBehaviour(Component& component) {
    return component.IsBehaviour() ? static_cast<Behaviour*>(&component) : nullptr;
}

}  // namespace engine
