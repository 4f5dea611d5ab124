#pragma once
// Assertions for math tests: tolerant vector comparison and rotation equality up to sign.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/types.h"

namespace engine::test {

inline ::testing::AssertionResult VecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    Vec3 d = glm::abs(actual - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

/// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                               float tolerance = 1e-5f) {
    Quat a = glm::normalize(actual);
    Quat b = glm::normalize(expected);
    // The distance to the nearer of b and -b is about half the angle between the rotations.
    float distance = std::fmin(glm::length(a - b), glm::length(a + b));
    if (distance <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotation (w " << actual.w << ", " << actual.x << ", " << actual.y
                                         << ", " << actual.z << ") is not (w " << expected.w << ", "
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace engine::test
