/*
 * Keeps the child solids of a kinematic compound body in step with their scene objects without
 * rebuilding the compound. A table lists the solids and the objects they hang from; each scan
 * checks that hierarchy and layers still match it, then reads the local poses and gives the
 * compound a generous box. The exact child transforms are written later, by Settle, and only for
 * bodies that appear in a broad-phase pair or are asked for a pose. The table holds plain
 * pointers, so FollowedUnchanged has to accept it before RecordFollowed reads through them.
 */
#include <algorithm>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// One object between the body and a solid. The parent is an index into the same list, -1 for an
// object directly below the top, and is lower than the node's own index.
struct PathNode {
    const Transform* transform;
    int parent;
    bool inner = false;  // another node hangs from it
};

// The objects on the way from `top` (exclusive) down to each solid's own, parents first, and the
// node of each solid (-1: on `top`); false when a solid is no longer below `top`.
bool CollectNodes(const std::vector<Collider*>& solids, const Transform& top, std::vector<PathNode>& nodes,
                  std::vector<int>& solidNodes) {
    std::vector<const Transform*> chain;
    for (const Collider* c : solids) {
        chain.clear();
        for (const Transform* t = &c->GetTransform(); t != &top; t = t->Parent()) {
            // The root was passed without meeting the top, so the solid has been moved out from
            // under the body.
            if (!t) return false;
            chain.push_back(t);
        }
        int node = -1;
        // Walks from the top down, so the parent's index is known when a node is added. Solids on
        // A/B and A/C share node A: the nodes are A, B, C with parents -1, 0, 0, and only A is
        // inner.
        for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
            auto found = std::find_if(nodes.begin(), nodes.end(),
                                      [&](const PathNode& n) { return n.transform == *t; });
            if (found == nodes.end()) {
                if (node >= 0) nodes[node].inner = true;
                nodes.push_back({*t, node});
                // The push may have moved the list's storage, so the iterator is taken anew.
                found = nodes.end() - 1;
            }
            node = static_cast<int>(found - nodes.begin());
        }
        solidNodes.push_back(node);
    }
    return true;
}

}  // namespace

void PhysicsWorld::Impl::MakeFollowed(RigidBody& b) {
    // Clears the old table and its colliders' flags first, so each early return below leaves the
    // body unfollowed and its solids in the ordinary scan.
    DropFollowed(b);
    if (!b.isKinematic_ || !b.compound_ || !b.hasChildSolids_) return;
    // Parts on child objects move their own Bullet objects every step; mesh data can change
    // behind a collider's back, which only the one-by-one check notices.
    for (const Collider* c : b.parts_) {
        if (&c->Owner() != &b.Owner()) return;
    }
    for (const Collider* c : b.solids_) {
        if (c->HasOutsideShapeData()) return;
    }
    std::vector<PathNode> nodes;
    std::vector<int> solidNodes;
    if (!CollectNodes(b.solids_, b.GetTransform(), nodes, solidNodes)) return;
    auto followed = std::make_unique<FollowedChildren>();
    // Maps a node to its joint. Parents come before children in the nodes, so jointOf[parent] is
    // filled in time and a joint's parent has the lower index; both later passes over the joints
    // rely on that order.
    std::vector<int> jointOf(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].inner) continue;
        jointOf[i] = static_cast<int>(followed->joints.size());
        int parent = nodes[i].parent;
        followed->joints.push_back(
            {nodes[i].transform, nodes[i].transform->Owner().Parent(), parent < 0 ? -1 : jointOf[parent]});
    }
    for (size_t i = 0; i < b.solids_.size(); ++i) {
        Collider* c = b.solids_[i];
        int node = solidNodes[i];
        FollowedChildren::Solid solid{.collider = c,
                                      .transform = nullptr,
                                      .parent = nullptr,
                                      .joint = -1,
                                      .layer = c->Owner().Layer(),
                                      .offset = c->ShapeOffset(),
                                      .reach = 0,
                                      .position = c->relPosition_,
                                      .rotation = c->relRotation_};
        // Three cases: a solid on an inner object uses that joint's frame and has no transform of
        // its own; a solid on a leaf keeps its transform and hangs from the joint above, if there
        // is one; a solid on the body's own object keeps joint -1 and no transform.
        if (node >= 0 && nodes[node].inner) {
            solid.joint = jointOf[node];
        } else if (node >= 0) {
            solid.transform = nodes[node].transform;
            solid.parent = solid.transform->Owner().Parent();
            solid.joint = nodes[node].parent < 0 ? -1 : jointOf[nodes[node].parent];
        }
        btVector3 min;
        btVector3 max;
        c->shape_->getAabb(btTransform::getIdentity(), min, max);
        // Taken from the shape frame's origin: a centred box with half extents 1, 2, 2 gives 3.
        // RecordFollowed uses it as the radius of a ball.
        solid.reach = std::max(min.length(), max.length());
        followed->solids.push_back(solid);
        followed->hasOwnSolid |= node < 0;
    }
    followed->bodyParent = b.Owner().Parent();
    // The flag takes these colliders out of the one-by-one scan once the lists are refreshed.
    for (Collider* c : b.solids_)
        c->followed_ = true;
    b.followed_ = std::move(followed);
    // Fills the cached frames and local poses. Without this the first RecordFollowed would report
    // a move that never happened.
    ReadFollowed(b);  // the compound was just built from these poses
    scannedOutdated = true;
}

// The table points at its colliders directly, so it has to go before one of them does.
// QueueRebuild and the body's Unregister therefore call this first.
void PhysicsWorld::Impl::DropFollowed(RigidBody& b) {
    if (!b.followed_) return;
    for (const FollowedChildren::Solid& s : b.followed_->solids)
        s.collider->followed_ = false;
    b.followed_.reset();
    scannedOutdated = true;
}

bool PhysicsWorld::Impl::FollowedUnchanged(RigidBody& b) {
    const FollowedChildren& f = *b.followed_;
    // The body's own parent matters only to a solid on the body's object, whose parent it also is.
    if (f.hasOwnSolid && b.Owner().Parent() != f.bodyParent) return false;
    // From the solids up: an object is looked at only once a live child has shown it to be its
    // parent, so one destroyed since the table was made is never touched.
    confirmed.assign(f.joints.size(), 0);
    for (const FollowedChildren::Solid& s : f.solids) {
        if (s.transform) {
            const SceneObject& owner = s.transform->Owner();
            if (owner.Parent() != s.parent || owner.Layer() != s.layer) return false;
        }
        if (s.joint >= 0) confirmed[s.joint] = 1;
    }
    // Counts down, so each joint is confirmed by something below it before it is read, and then
    // confirms its own parent. A joint that nothing confirmed makes the table invalid.
    for (size_t i = f.joints.size(); i-- > 0;) {
        const FollowedChildren::Joint& j = f.joints[i];
        if (!confirmed[i] || j.transform->Owner().Parent() != j.parent) return false;
        if (j.parentJoint >= 0) confirmed[j.parentJoint] = 1;
    }
    // Solids without a transform come last, since their objects are read through joints that the
    // loop above has just confirmed.
    for (const FollowedChildren::Solid& s : f.solids) {
        if (s.transform) continue;
        const SceneObject& owner = s.joint >= 0 ? f.joints[s.joint].transform->Owner() : b.Owner();
        if (owner.Layer() != s.layer) return false;
    }
    return true;
}

// Refreshes the cached poses and tells whether anything moved. Comparisons are exact, so the
// smallest change counts.
bool PhysicsWorld::Impl::ReadFollowed(RigidBody& b) {
    FollowedChildren& f = *b.followed_;
    bool changed = false;
    // The root of the chain sits at the body's origin without rotation, so all poses come out
    // relative to the body.
    FollowedChildren::Frame body{ChildFrame(b), Vec3{0.0f}, Quat{1, 0, 0, 0}};
    if (!(body == f.body)) {
        f.body = body;
        changed = true;
    }
    for (FollowedChildren::Joint& j : f.joints) {
        const Transform& t = *j.transform;
        // Parents come first in the list, so this frame already holds the current pose, and a
        // moved parent shows up in each joint below it.
        const FollowedChildren::Frame& parent = j.parentJoint >= 0 ? f.joints[j.parentJoint].frame : f.body;
        Quat rotation = t.LocalRotation();
        Vec3 scale = t.LocalScale();
        // Scaling the columns applies scale before rotation: a scale of (2, 1, 1) doubles the
        // first column. The basis carries scale on to positions, while the rotation is chained
        // separately as a plain quaternion.
        Mat3 local = glm::mat3_cast(rotation);
        local[0] *= scale.x;
        local[1] *= scale.y;
        local[2] *= scale.z;
        FollowedChildren::Frame frame{parent.basis * local,
                                      parent.position + parent.basis * t.LocalPosition(),
                                      parent.rotation * rotation};
        if (frame == j.frame) continue;
        j.frame = frame;
        changed = true;
    }
    for (FollowedChildren::Solid& s : f.solids) {
        if (!s.transform) continue;
        const Transform& t = *s.transform;
        Vec3 position = t.LocalPosition();
        Quat rotation = t.LocalRotation();
        Vec3 scale = t.LocalScale();
        // Only the local values are compared and stored; a move of a joint above is already
        // noticed in the loop before.
        if (position == s.localPosition && rotation == s.localRotation && scale == s.localScale) continue;
        s.localPosition = position;
        s.localRotation = rotation;
        s.localScale = scale;
        changed = true;
    }
    return changed;
}

void PhysicsWorld::Impl::RecordFollowed(RigidBody& b) {
    if (!ReadFollowed(b)) return;
    // A box around a ball about each solid's shape frame: it holds the solid however the solid
    // turns, so the rotations are only worked out when the compound takes the poses.
    FollowedChildren& f = *b.followed_;
    Vec3 min{BT_LARGE_FLOAT};
    Vec3 max{-BT_LARGE_FLOAT};
    for (const FollowedChildren::Solid& s : f.solids) {
        const FollowedChildren::Frame& on = s.joint >= 0 ? f.joints[s.joint].frame : f.body;
        Vec3 local = s.offset;
        // The centre is the shape frame's origin in body space, the same sum as in FollowedPose;
        // the two have to agree or the box could miss the solid.
        if (s.transform) {
            local = s.localPosition;
            if (s.offset != Vec3{0.0f}) local += s.localRotation * (s.localScale * s.offset);
        }
        Vec3 centre = on.position + on.basis * local;
        // A centre at x = 1 with a reach of 3 spans -2 to 4.
        min = glm::min(min, centre - Vec3{s.reach});
        max = glm::max(max, centre + Vec3{s.reach});
    }
    static_cast<BodyCompound&>(*b.compound_).SetLocalBounds(ToBt(min), ToBt(max));
    // From here until Settle the box is current but the compound's child transforms are still the
    // old ones.
    f.pending = true;
    // Bullet ignores activate on a kinematic object unless it is forced.
    b.body_->activate(true);
}

PhysicsWorld::Impl::Pose PhysicsWorld::Impl::FollowedPose(const FollowedChildren& f,
                                                          const FollowedChildren::Solid& s) {
    const FollowedChildren::Frame& on = s.joint >= 0 ? f.joints[s.joint].frame : f.body;
    // On a joint or the body itself the offset is in that object's space, so the basis scales and
    // turns it. The rotation is normalised because chained quaternion products drift from unit
    // length.
    if (!s.transform) return {on.position + on.basis * s.offset, glm::normalize(on.rotation)};
    // Hangs from `on` by its own local pose.
    Vec3 local = s.localPosition;
    if (s.offset != Vec3{0.0f}) local += s.localRotation * (s.localScale * s.offset);
    return {on.position + on.basis * local, glm::normalize(on.rotation * s.localRotation)};
}

void PhysicsWorld::Impl::Settle(RigidBody& b) {
    FollowedChildren* f = b.followed_.get();
    if (!f || !f->pending) return;
    // Cleared at once, so a body that appears in several pairs is worked through only once.
    f->pending = false;
    // The table lists the solids in the order of solids_, and i also serves as the compound's
    // child index.
    for (size_t i = 0; i < f->solids.size(); ++i) {
        FollowedChildren::Solid& s = f->solids[i];
        Pose pose = FollowedPose(*f, s);
        if (SamePose(pose, s.position, s.rotation)) continue;
        s.position = pose.position;
        s.rotation = pose.rotation;
        s.collider->relPosition_ = pose.position;
        s.collider->relRotation_ = pose.rotation;
        // The box was set when the poses were read.
        b.compound_->updateChildTransform(static_cast<int>(i), ToBt(pose.position, pose.rotation), false);
    }
}

// Runs before Bullet's narrow phase, which reads the child transforms. A body in no pair keeps its
// old ones until it gets a pair or a pose query settles it.
void PhysicsWorld::Impl::SettlePairs(btOverlappingPairCache& pairs) {
    btBroadphasePair* pair = pairs.getOverlappingPairArrayPtr();
    for (int i = 0, count = pairs.getNumOverlappingPairs(); i < count; ++i) {
        for (const btBroadphaseProxy* proxy : {pair[i].m_pProxy0, pair[i].m_pProxy1}) {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex() == kBodyObject)
                Settle(*static_cast<RigidBody*>(object->getUserPointer()));
        }
    }
}

}  // namespace engine
