#pragma once
// Physics: queries and settings of the running world's physics (its PhysicsWorld module). Without
// the module queries find nothing and settings of the layer table still work.

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider the ray meets within maxDistance metres. A ray that starts inside a
    /// collider does not hit that collider. Sees what was synced last: steps sync by themselves,
    /// SyncTransforms() syncs transforms moved by code since.
    static std::optional<RaycastHit> CastRay(const Ray& ray, float maxDistance = kInfinity,
                                             LayerMask mask = LayerMask::DefaultRaycast,
                                             TriggerQuery triggers = TriggerQuery::Ignore);
    /// Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> CastRayAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask mask = LayerMask::DefaultRaycast,
                                              TriggerQuery triggers = TriggerQuery::Ignore);
    /// The same into a reused list; returns the count.
    static int CastRayAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                          LayerMask mask = LayerMask::DefaultRaycast,
                          TriggerQuery triggers = TriggerQuery::Ignore);
    /// The first collider met by a ball of `radius` metres swept along the ray; colliders the ball
    /// overlaps at its start are not reported.
    static std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                                                LayerMask mask = LayerMask::DefaultRaycast,
                                                TriggerQuery triggers = TriggerQuery::Ignore);
    /// Colliders within `radius` metres of `centre`.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::All,
                                                TriggerQuery triggers = TriggerQuery::Ignore);

    /// m/s²; (0, -9.81, 0) unless set.
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
    /// Pushes transforms moved by code into the simulation now, so a query right after sees them.
    static void SyncTransforms();

    /// Stops (or restarts) contacts and triggers between two layers.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool IsLayerCollisionIgnored(int a, int b);
    static void SetLayerName(int layer, std::string name);
    /// "" for an unnamed layer.
    static const std::string& LayerName(int layer);
    /// -1 for an unknown name.
    static int LayerFromName(std::string_view name);

    /// The running world's physics module, or null.
    static PhysicsWorld* Module();
};

}  // namespace engine
