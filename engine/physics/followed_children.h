#pragma once
// FollowedChildren: what PhysicsWorld keeps of a kinematic body whose solid colliders sit on
// child objects that animation moves against the body (a jointed robot of many boxes). Each step
// reads the local poses of the objects between the body and its solids through these tables; the
// body's compound shape receives the solids' poses made from them only when a query or a contact
// is about to look at it, so a body nothing comes near costs one pass over its tables and not a
// shape update per part. Its box in the broadphase holds its solids after every step.

#include <vector>

#include "engine/math/types.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;

struct FollowedChildren {
    // A pose read from the object tree: a frame in the body object's unscaled frame.
    struct Frame {
        Mat3 basis{1.0f};  // the object's axes: rotation and scale (and any skew)
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        bool operator==(const Frame&) const = default;
    };
    // An object between the body's object and its solids that other objects of the table hang
    // from (a hip, an arm), parents before children.
    struct Joint {
        const Transform* transform;
        const SceneObject* parent;  // its parent object when the table was made
        int parentJoint;            // -1: the body's object
        Frame frame;                // as the last step read it
    };
    struct Solid {
        Collider* collider;
        // Its object's transform when nothing else of the table hangs from it; null when the
        // object is `joint` itself (or the body's object, for joint -1).
        const Transform* transform;
        const SceneObject* parent;  // with `transform`: its parent object when the table was made
        int joint;                  // the joint it hangs from (with `transform`) or sits on; -1: body
        int layer;                  // of its object when the table was made
        Vec3 offset;                // the shape frame's origin in its object
        float reach;                // radius of a ball around the shape frame's origin that holds the shape
        // With `transform`: its object's local pose as the last step read it.
        Vec3 localPosition{0.0f};
        Quat localRotation{1, 0, 0, 0};
        Vec3 localScale{1.0f};
        // The pose the compound has.
        Vec3 position;
        Quat rotation;
    };

    std::vector<Joint> joints;
    std::vector<Solid> solids;  // in the compound's child order
    Frame body;                 // the body object's own: its scale (and skew from its parents)
    // The body object's parent when the table was made; checked only when a solid sits on it.
    const SceneObject* bodyParent = nullptr;
    bool hasOwnSolid = false;
    bool pending = false;  // the last step read poses the compound has not taken yet
};

}  // namespace engine
