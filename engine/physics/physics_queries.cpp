/*
 * Answers ray, sphere-sweep and overlap queries against the Bullet simulation. Each query checks
 * its input, flushes pending structure changes, then hands Bullet a tester: for rays and overlaps
 * the broadphase picks candidates and the collider's own shape is tested in its local frame, while
 * sphere casts leave the shape test to Bullet. Layers and triggers are filtered per collider,
 * because one body's Bullet object can stand for several.
 */
#include <algorithm>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

// The one way a query visits what it meets in the broadphase: every collider behind a proxy that
// passes the query's filter, at the world pose of its shape frame.
template <class Callback>
struct PhysicsWorld::Impl::ColliderVisitor : Callback {
    explicit ColliderVisitor(QueryFilter filter) : filter(filter) {}

    bool process(const btBroadphaseProxy* proxy) final {
        ForEachCollider(*static_cast<const btCollisionObject*>(proxy->m_clientObject),
                        [this](Collider& c, const btTransform& pose) {
                            if (filter.Accepts(c)) Visit(c, pose);
                        });
        return true;
    }
    virtual void Visit(Collider& c, const btTransform& pose) = 0;

    QueryFilter filter;
};

struct PhysicsWorld::Impl::RayTester final : ColliderVisitor<btBroadphaseRayCallback> {
    RayTester(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter,
              std::vector<RaycastHit>* all)
        : ColliderVisitor(filter),
          origin(origin),
          direction(direction),
          maxDistance(maxDistance),
          best(maxDistance),
          all(all) {
        // Bullet's ray test against the tree's boxes reads these inverses. A zero component would
        // divide by zero, so it gets a huge value instead: direction (0, -1, 0) gives (huge, -1,
        // huge) and signs (0, 1, 0).
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction is unit length, so this ray parameter is a distance. It stays at the full
        // length; narrowing to the nearest hit happens in Visit.
        m_lambda_max = maxDistance;
    }

    void Visit(Collider& c, const btTransform& pose) override {
        const btMatrix3x3& basis = pose.getBasis();
        // In Bullet a vector times a matrix multiplies by the transpose, which undoes a rotation.
        // The pose carries no scale, so a distance measured locally also holds in world space.
        Vec3 localOrigin = FromBt((ToBt(origin) - pose.getOrigin()) * basis);
        Vec3 localDirection = FromBt(ToBt(direction) * basis);
        Collider::LocalHit local;
        // Passing `best` narrows the search: after a hit at 4, a surface at 7 is out of range.
        // With `all` the limit must stay full, or hits farther than the first one found would be
        // lost.
        if (!c.RaycastLocal(localOrigin, localDirection, all ? maxDistance : best, local)) return;
        RaycastHit hit;
        hit.distance = local.distance;
        hit.point = origin + direction * local.distance;
        hit.normal = glm::normalize(FromBt(basis * ToBt(local.normal)));
        hit.collider = &c;
        hit.rigidBody = c.body_;
        hit.textureCoord = local.uv;
        hit.triangleIndex = local.triangle;
        if (all) {
            all->push_back(hit);
        } else {
            best = local.distance;
            nearest = hit;
        }
    }

    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    float best;
    std::vector<RaycastHit>* all;
    std::optional<RaycastHit> nearest;
};

struct PhysicsWorld::Impl::OverlapTester final : ColliderVisitor<btBroadphaseAabbCallback> {
    OverlapTester(Vec3 centre, float radius, QueryFilter filter, std::vector<Collider*>& out)
        : ColliderVisitor(filter), centre(centre), radius(radius), out(out) {}

    void Visit(Collider& c, const btTransform& pose) override {
        Vec3 local = FromBt((ToBt(centre) - pose.getOrigin()) * pose.getBasis());
        Vec3 nearest = c.ClosestPointLocal(local);
        Vec3 gap = nearest - local;
        // Comparing squares avoids a root: a gap of (1, 1, 1) against radius 2 is 3 <= 4, a hit. A
        // gap exactly as long as the radius counts too.
        if (glm::dot(gap, gap) <= radius * radius) out.push_back(&c);
    }

    Vec3 centre;
    float radius;
    std::vector<Collider*>& out;
};

// Bullet sweeps the ball through the shapes itself; this only filters and keeps the nearest.
struct PhysicsWorld::Impl::SweepTester final : btCollisionWorld::ConvexResultCallback {
    explicit SweepTester(QueryFilter filter) : filter(filter) {}

    // This replaces Bullet's group and mask test. Layers cannot be judged here, since the children
    // of a compound may differ; addSingleResult does that per collider.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet sweeps through the body's compound right after this.
        if (object->getUserIndex() == kBodyObject) Settle(*static_cast<RigidBody*>(object->getUserPointer()));
        return object->getUserIndex() != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Resolve(result.m_hitCollisionObject, index);
        // Returning the unchanged fraction keeps the sweep open, so a filtered-out collider does
        // not hide one behind it.
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        // A ball that starts inside a shape passes through it.
        if (result.m_hitFraction <= 0 || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        collider = c;
        // Despite the member's name, Bullet gives this point in world space for sweeps; only the
        // normal may need rotating.
        point = FromBt(result.m_hitPointLocal);
        normal = normalInWorld ? FromBt(result.m_hitNormalLocal)
                               : FromBt(result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        result.m_hitNormalLocal);
        return m_closestHitFraction;
    }

    QueryFilter filter;
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

void PhysicsWorld::Impl::RunRay(RayTester& tester) {
    btVector3 from = ToBt(tester.origin);
    btVector3 to = ToBt(tester.origin + tester.direction * tester.maxDistance);
    broadphase.rayTest(from, to, tester);
}

// The negated comparisons also reject NaN. Direction (0, 0, 4) with an infinite distance gives (0,
// 0, 1) and 1e5; a distance of zero is allowed. On failure neither output is changed.
bool PhysicsWorld::Impl::PrepareRay(const Ray& ray, float& maxDistance, Vec3& direction) {
    float length = glm::length(ray.direction);
    if (!(length > 0) || !(maxDistance >= 0)) return false;
    direction = ray.direction / length;
    maxDistance = std::min(maxDistance, kRayLengthCap);
    return true;
}

// ---- PhysicsWorld: queries --------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) {
    Vec3 direction;
    if (!Impl::PrepareRay(ray, maxDistance, direction)) return std::nullopt;
    Flush();
    Impl::RayTester tester(ray.origin, direction, maxDistance, {mask, triggers == TriggerQuery::Collide},
                           nullptr);
    impl_->RunRay(tester);
    return tester.nearest;
}

int PhysicsWorld::CastRayAll(const Ray& ray, float maxDistance, LayerMask mask, TriggerQuery triggers,
                             std::vector<RaycastHit>& hits) {
    // Cleared before the ray is checked, so a rejected ray cannot leave an earlier call's hits
    // behind.
    hits.clear();
    Vec3 direction;
    if (!Impl::PrepareRay(ray, maxDistance, direction)) return 0;
    Flush();
    Impl::RayTester tester(ray.origin, direction, maxDistance, {mask, triggers == TriggerQuery::Collide},
                           &hits);
    impl_->RunRay(tester);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance,
                                                   LayerMask mask, TriggerQuery triggers) {
    Vec3 direction;
    if (!Impl::PrepareRay(ray, maxDistance, direction) || !(radius >= 0)) return std::nullopt;
    Flush();
    btSphereShape ball(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + direction * maxDistance));
    Impl::SweepTester tester({mask, triggers == TriggerQuery::Collide});
    impl_->world.convexSweepTest(&ball, from, to, tester);
    if (!tester.collider) return std::nullopt;
    RaycastHit hit;
    // The fraction is of the capped length: 0.25 of 40 is 10. It measures how far the ball's
    // centre travels, not the distance from the ray's origin to `hit.point`.
    hit.distance = tester.m_closestHitFraction * maxDistance;
    hit.point = tester.point;
    hit.normal = glm::normalize(tester.normal);
    hit.collider = tester.collider;
    hit.rigidBody = tester.collider->body_;
    return hit;
}

int PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, TriggerQuery triggers,
                                std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!(radius >= 0)) return 0;
    Flush();
    Impl::OverlapTester tester(centre, radius, {mask, triggers == TriggerQuery::Collide}, colliders);
    // The box only picks candidates. With radius 1, a nearest point offset by (0.9, 0.9, 0) lies
    // inside the box, but 1.62 > 1, so Visit rejects it.
    impl_->broadphase.aabbTest(ToBt(centre - Vec3{radius}), ToBt(centre + Vec3{radius}), tester);
    return static_cast<int>(colliders.size());
}

}  // namespace engine
