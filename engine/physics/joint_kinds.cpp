/*
 * Gives the cone-twist and hinge joints their limits and their Bullet constraints. Limits are held
 * and saved in degrees, after the base joint's own fields, and become radians only while a
 * constraint is being made. A setter therefore never touches a live constraint; it stores the
 * numbers and marks the joint as changed.
 */
#include "engine/physics/joint_kinds.h"

#include <btBulletDynamicsCommon.h>

#include <glm/trigonometric.hpp>

#include "engine/core/fields.h"

namespace engine {

void ConeTwistJoint::SetLimits(float swingSpan1, float swingSpan2, float twistSpan) {
    swingSpan1_ = swingSpan1;
    swingSpan2_ = swingSpan2;
    twistSpan_ = twistSpan;
    MarkChanged();
}

void ConeTwistJoint::Reflect(Fields& fields) {
    Joint::Reflect(fields);
    fields("swingSpan1", swingSpan1_);
    fields("swingSpan2", swingSpan2_);
    fields("twistSpan", twistSpan_);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) const {
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    // Bullet takes radians, so the default swing of 45 becomes about 0.785 and the default twist
    // of 30 about 0.524.
    joint->setLimit(glm::radians(swingSpan1_), glm::radians(swingSpan2_), glm::radians(twistSpan_));
    return joint;
}

void HingeJoint::SetLimits(float lowerAngle, float upperAngle) {
    lowerAngle_ = lowerAngle;
    upperAngle_ = upperAngle;
    MarkChanged();
}

void HingeJoint::Reflect(Fields& fields) {
    Joint::Reflect(fields);
    fields("lowerAngle", lowerAngle_);
    fields("upperAngle", upperAngle_);
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const {
    auto joint = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    // The defaults of -90 and 90 become about -1.571 and 1.571. Bullet leaves a hinge unlimited
    // when the lower limit is above the upper, so swapped angles free the joint instead of
    // blocking it.
    joint->setLimit(glm::radians(lowerAngle_), glm::radians(upperAngle_));
    return joint;
}

}  // namespace engine
