#pragma once
// The joints of a ragdoll: cone-twist for shoulders, hips, neck and spine, hinges for elbows and
// knees. Angles are in degrees.

#include "engine/physics/joint.h"

namespace engine {

/// Swings within an elliptic cone about the twist axis (`axis`) and twists about it within
/// ±twistSpan.
class ConeTwistJoint final : public Joint {
public:
    float SwingSpan1() const { return swingSpan1_; }
    float SwingSpan2() const { return swingSpan2_; }
    float TwistSpan() const { return twistSpan_; }
    void SetLimits(float swingSpan1, float swingSpan2, float twistSpan);

    void Reflect(Fields& fields) override;

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
    bool AxisIsX() const override { return true; }

private:
    float swingSpan1_ = 45;
    float swingSpan2_ = 45;
    float twistSpan_ = 30;
};

/// Turns about `axis` between lowerAngle and upperAngle from the pose it was made in.
class HingeJoint final : public Joint {
public:
    float LowerAngle() const { return lowerAngle_; }
    float UpperAngle() const { return upperAngle_; }
    void SetLimits(float lowerAngle, float upperAngle);

    void Reflect(Fields& fields) override;

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
    bool AxisIsX() const override { return false; }

private:
    float lowerAngle_ = -90;
    float upperAngle_ = 90;
};

}  // namespace engine
