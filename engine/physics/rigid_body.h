#pragma once
// RigidBody: makes its scene object move under physics (dynamic) or be moved by code through the
// physics step (kinematic), carrying the colliders of its object and of its children that have no
// body of their own. A disabled body is as if absent: its colliders become static (or join a body
// further up). Units: metres, seconds, kilograms; angular velocities in radians per second.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/types.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
struct FollowedChildren;

enum class ForceMode {
    /// Newtons, applied over the next step (mass matters).
    Force,
    /// Newton-seconds, applied at once at the next step (mass matters).
    Impulse,
    /// Metres per second added at the next step (mass ignored).
    VelocityChange,
    /// Metres per second squared over the next step (mass ignored).
    Acceleration,
};

/// Bits of RigidBody::Constraints(): axes along which the body does not move or about which it
/// does not turn, in world axes.
enum RigidBodyConstraint : int {
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class RigidBody final : public Behaviour {
public:
    RigidBody();
    ~RigidBody() override;

    /// Kilograms (at least 0.0001 in the simulation).
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Kinematic bodies are moved by code (MoveTo, TurnTo, or their transform) and push dynamic ones.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// Linear drag: each step the velocity is multiplied by 1 / (1 + drag × step).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    /// The same for the angular velocity.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    /// RigidBodyConstraint bits.
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    bool FreezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    /// Freezes (or frees) rotation about all three axes.
    void SetFreezeRotation(bool freeze);

    /// m/s. Setting it wakes the body; kinematic bodies ignore it (their motion sets it).
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about the world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 angularVelocity);

    /// The object's pose as the simulation has it.
    Vec3 Position() const;
    Quat Rotation() const;
    /// Puts the body there at once (a teleport: no contacts on the way, velocity kept).
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// Moves the object to `position` through the next physics step, so that contacts and
    /// triggers on the way are reported. The transform follows after the step.
    void MoveTo(Vec3 position);
    /// Turns the object to `rotation` through the next physics step.
    void TurnTo(Quat rotation);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A force along the body's own axes.
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Newton-metres about the world axes (or rad/s and rad/s² for the mass-free modes).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A force through a world point: it also turns the body unless the point is its centre of mass.
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    /// A push away from an explosion. With d the distance from `centre` to the nearest point of
    /// the body's colliders (its centre of mass when it has none): nothing when radius > 0 and
    /// d > radius; otherwise a force of `force` × (1 − d / radius) (full `force` when radius <= 0)
    /// along the direction from (centre − upwardsModifier × Up) to the centre of mass, applied at
    /// the centre of mass in `mode`.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Puts the body to rest until something touches it or code wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    /// World position of the centre of mass.
    Vec3 WorldCenterOfMass() const;

    void Reflect(Fields& fields) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void MarkChanged(bool structure);
    void AddLinear(Vec3 force, ForceMode mode);
    void AddAngular(Vec3 torque, ForceMode mode);

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int constraints_ = 0;

    // ---- simulation state, kept by PhysicsWorld ----
    PhysicsWorld* world_ = nullptr;  // set while registered
    uint32_t id_ = 0;
    int index_ = -1;
    bool built_ = false;  // the Bullet body matches the colliders and settings
    bool needsBuild_ = false;
    bool needsCollect_ = false;  // colliders below may have to move onto this body
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;  // the body's shape, in child order
    std::vector<Collider*> parts_;   // colliders with their own Bullet object that follow the body
    // Kinematic with solids on child objects: their poses as the steps read them.
    std::unique_ptr<FollowedChildren> followed_;
    bool mixedLayers_ = false;
    bool hasChildSolids_ = false;  // solids on other objects than the body's
    // The Bullet body's frame (centre of mass) in the object's unscaled frame.
    Vec3 comPosition_{0.0f};
    Quat comRotation_{1, 0, 0, 0};
    Mat4 syncedMatrix_{0.0f};
    Vec3 builtScale_{-1.0f};
    float dampingStep_ = -1;
    std::optional<Vec3> moveTarget_;
    std::optional<Quat> turnTarget_;
    bool writeBack_ = false;  // the step moved the object: its transform follows
    Vec3 writePosition_{0.0f};
    Quat writeRotation_{1, 0, 0, 0};
    // Pushes waiting for the next step.
    bool hasPushes_ = false;
    Vec3 force_{0.0f};
    Vec3 torque_{0.0f};
    Vec3 impulse_{0.0f};
    Vec3 torqueImpulse_{0.0f};
    Vec3 velocityChange_{0.0f};
    Vec3 angularVelocityChange_{0.0f};
    Vec3 angularAcceleration_{0.0f};
    // Velocities set before the Bullet body exists.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
};

}  // namespace engine
