/*
 * Generates contacts between a capsule and a box for Bullet's dispatcher. The constructor obtains
 * a contact manifold, processCollision fills it and the destructor releases it. Each pass treats
 * the capsule as a segment with a radius in the box's frame, finds the segment point nearest the
 * box, then adds contacts there and at suitable ends. The pair may arrive in either order, which
 * the swapped flag records.
 */
#include "engine/physics/capsule_box_collision.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

CapsuleBoxCollision::CapsuleBoxCollision(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {
    const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
    const btCollisionObjectWrapper* box = swapped ? body0 : body1;
    // A pair that needs no collision gets no manifold, and processCollision then returns at once.
    // The manifold holds the capsule first whatever the order of the bodies.
    if (m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
        ownsManifold_ = true;
    }
}

CapsuleBoxCollision::~CapsuleBoxCollision() {
    if (ownsManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    // The casts are unchecked, so this algorithm may be registered only for capsule and box pairs.
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    const btTransform& boxPose = boxWrap->getWorldTransform();

    // Everything happens in the box's frame: the capsule is a segment a-b with a radius.
    btScalar halfSegment = capsule->getHalfHeight();
    btScalar radius = capsule->getRadius();
    btVector3 axis = capsulePose.getBasis().getColumn(capsule->getUpAxis());
    btVector3 a = boxPose.invXform(capsulePose.getOrigin() - axis * halfSegment);
    btVector3 b = boxPose.invXform(capsulePose.getOrigin() + axis * halfSegment);
    btVector3 ab = b - a;
    btVector3 h = box->getHalfExtentsWithMargin();
    btScalar maxDistance = manifold_->getContactBreakingThreshold();
    // Must precede the first addContactPoint, which writes into this manifold.
    result->setPersistentManifold(manifold_);

    auto clampToBox = [&](const btVector3& p) {
        return btVector3(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                         std::clamp(p.z(), -h.z(), h.z()));
    };
    auto pointAt = [&](btScalar t) { return a + ab * t; };
    auto squaredGap = [&](btScalar t) {
        btVector3 p = pointAt(t);
        return (p - clampToBox(p)).length2();
    };
    // The squared distance to a convex box is convex along the segment; its slope's sign
    // brackets the minimum.
    auto slope = [&](btScalar t) {
        // Half the derivative of the squared gap, which is enough since only its sign is used. It
        // is zero inside the box and for a segment of zero length, so both give nearestT = 0 when
        // they hold at the start.
        btVector3 p = pointAt(t);
        return (p - clampToBox(p)).dot(ab);
    };
    btScalar nearestT;
    if (slope(0) >= 0) {
        nearestT = 0;
    } else if (slope(1) <= 0) {
        nearestT = 1;
    } else {
        btScalar lo = 0;
        btScalar hi = 1;
        // Each round halves the bracket, so 24 rounds narrow it to about 6e-8 of the segment.
        for (int i = 0; i < 24; ++i) {
            btScalar mid = (lo + hi) * btScalar(0.5);
            (slope(mid) < 0 ? lo : hi) = mid;
        }
        nearestT = (lo + hi) * btScalar(0.5);
    }
    const btMatrix3x3& basis = boxPose.getBasis();

    auto addOutside = [&](btScalar t) {
        btVector3 p = pointAt(t);
        btVector3 q = clampToBox(p);
        btVector3 gap = p - q;
        btScalar length2 = gap.length2();
        // A point touching or inside the box has no gap direction to normalize.
        if (length2 <= SIMD_EPSILON) return;
        btScalar length = btSqrt(length2);
        btScalar distance = length - radius;
        // The normal points from the box to the capsule and the point lies on the box. A gap of
        // 0.3 with radius 0.35 gives -0.05, a penetration; small positive distances also count, up
        // to the breaking threshold.
        if (distance < maxDistance) result->addContactPoint(basis * (gap / length), boxPose * q, distance);
    };
    // A segment point inside the box leaves through the nearest face.
    auto addInside = [&](btScalar t) {
        btVector3 p = pointAt(t);
        int bestAxis = 0;
        btScalar bestDepth = BT_LARGE_FLOAT;
        btScalar side = 1;
        for (int i = 0; i < 3; ++i) {
            btScalar up = h[i] - p[i];
            btScalar down = h[i] + p[i];
            if (up < bestDepth) {
                bestDepth = up;
                bestAxis = i;
                side = 1;
            }
            if (down < bestDepth) {
                bestDepth = down;
                bestAxis = i;
                side = -1;
            }
        }
        btVector3 normal(0, 0, 0);
        normal[bestAxis] = side;
        // The capsule must travel to the face and then by its radius. With half extents of 1, p =
        // (0.8, 0, 0) and radius 0.3, the contact sits at (1, 0, 0) with distance -0.5.
        result->addContactPoint(basis * normal, boxPose * (p + normal * bestDepth), -(bestDepth + radius));
    };

    // The nearest point, plus the ends, so a capsule lying on a face rests on two points.
    constexpr btScalar kDistinct = btScalar(0.01);
    // Ends within 1% of the nearest point are skipped as duplicates. A capsule parallel to a face
    // and above it has slope 0 at its start, so it gets contacts at t = 0 and t = 1.
    if (squaredGap(nearestT) > SIMD_EPSILON) {
        addOutside(nearestT);
        if (nearestT > kDistinct) addOutside(0);
        if (nearestT < 1 - kDistinct) addOutside(1);
    } else {
        addInside(nearestT);
        if (nearestT > kDistinct && squaredGap(0) <= SIMD_EPSILON) addInside(0);
        if (nearestT < 1 - kDistinct && squaredGap(1) <= SIMD_EPSILON) addInside(1);
    }
    // Contacts persist between passes, so their distances are updated from the current poses and
    // those that have drifted apart are dropped.
    if (ownsManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

btScalar CapsuleBoxCollision::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                    const btDispatcherInfo&, btManifoldResult*) {
    // A fraction of 1 means the whole step is free, so no earlier impact is reported.
    return 1;
}

void CapsuleBoxCollision::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownsManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The memory comes from the dispatcher, which also takes it back, so the object is built in
    // place and must not be deleted.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
    return new (memory) CapsuleBoxCollision(info, body0, body1, m_swapped);
}

}  // namespace engine
