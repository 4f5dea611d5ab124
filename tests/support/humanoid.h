#pragma once
// The person the ragdoll tests build: eleven boxes standing on the origin, and the ten joints
// that tie them together as a human is (cone-twist at the spine, neck, shoulders and hips,
// hinges at the elbows and knees).

#include <vector>

#include "engine/math/types.h"

namespace sniper::testing {

struct HumanoidPart {
    const char* name;
    engine::Vec3 position;
    engine::Vec3 size;
    float mass;
};

struct HumanoidLink {
    int child;
    int parent;
    /// World point of the joint, standing.
    engine::Vec3 anchor;
    engine::Vec3 axis;
    bool hinge;
};

inline const std::vector<HumanoidPart>& HumanoidParts() {
    static const std::vector<HumanoidPart> parts = {
        {"pelvis", {0, 1.0f, 0}, {0.35f, 0.2f, 0.2f}, 10},
        {"torso", {0, 1.35f, 0}, {0.4f, 0.5f, 0.22f}, 20},
        {"head", {0, 1.8f, 0}, {0.22f, 0.25f, 0.22f}, 5},
        {"upperArmL", {-0.38f, 1.45f, 0}, {0.3f, 0.1f, 0.1f}, 2},
        {"forearmL", {-0.68f, 1.45f, 0}, {0.28f, 0.08f, 0.08f}, 1.5f},
        {"upperArmR", {0.38f, 1.45f, 0}, {0.3f, 0.1f, 0.1f}, 2},
        {"forearmR", {0.68f, 1.45f, 0}, {0.28f, 0.08f, 0.08f}, 1.5f},
        {"thighL", {-0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, 7},
        {"shinL", {-0.1f, 0.3f, 0}, {0.11f, 0.4f, 0.11f}, 4},
        {"thighR", {0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, 7},
        {"shinR", {0.1f, 0.3f, 0}, {0.11f, 0.4f, 0.11f}, 4},
    };
    return parts;
}

inline const std::vector<HumanoidLink>& HumanoidLinks() {
    static const std::vector<HumanoidLink> links = {
        {1, 0, {0, 1.1f, 0}, {0, 1, 0}, false},         // spine
        {2, 1, {0, 1.6f, 0}, {0, 1, 0}, false},         // neck
        {3, 1, {-0.23f, 1.45f, 0}, {-1, 0, 0}, false},  // left shoulder
        {5, 1, {0.23f, 1.45f, 0}, {1, 0, 0}, false},    // right shoulder
        {4, 3, {-0.53f, 1.45f, 0}, {0, 1, 0}, true},    // left elbow
        {6, 5, {0.53f, 1.45f, 0}, {0, 1, 0}, true},     // right elbow
        {7, 0, {-0.1f, 0.9f, 0}, {0, -1, 0}, false},    // left hip
        {9, 0, {0.1f, 0.9f, 0}, {0, -1, 0}, false},     // right hip
        {8, 7, {-0.1f, 0.5f, 0}, {1, 0, 0}, true},      // left knee
        {10, 9, {0.1f, 0.5f, 0}, {1, 0, 0}, true},      // right knee
    };
    return links;
}

}  // namespace sniper::testing
