/*
 * Implements vector maths on GLM types, with degrees at the interface and radians only inside the
 * trigonometric calls. Normalising, clamping, stepping and damping are written once as templates
 * in the unnamed namespace, and the public Vec2 and Vec3 functions forward to them. The functions
 * keep no state between calls; SmoothDamp hands its velocity back through a reference, so the
 * caller must keep that variable from one step to the next. Lengths at or below kVectorEpsilon are
 * treated as having no direction, which keeps divisions by length away from zero.
 */
#include "engine/math/vector.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// The Vec2 and Vec3 forms share one body.
template <class V>
V NormalizedT(const V& v) {
    // A NaN length fails the comparison as well, so it gives the zero vector too.
    float length = glm::length(v);
    return length > kVectorEpsilon ? v / length : V(0.0f);
}

template <class V>
V ClampMagnitudeT(const V& v, float maxLength) {
    // Comparing squares saves the root for short vectors, and a zero vector returns here before
    // the division. (3, 4, 0) with limit 2: 25 > 4, so it is scaled by 2/5 to (1.2, 1.6, 0).
    float sqr = glm::dot(v, v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

template <class V>
V MoveTowardsT(const V& current, const V& target, float maxDistance) {
    V delta = target - current;
    float distance = glm::length(delta);
    // The zero-distance test stands apart because a negative step skips the second test and would
    // then divide by zero.
    if (distance == 0.0f || (maxDistance >= 0.0f && distance <= maxDistance)) return target;
    return current + delta * (maxDistance / distance);
}

template <class V>
V SmoothDampT(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed,
              float deltaTime) {
    // Written as a negation so that NaN is turned away along with zero and negative steps;
    // velocity is left untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of exp(-x): x = 1 gives 1/2.715 = 0.3683 against 0.3679.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = ClampMagnitudeT(current - target, std::fmax(0.0f, maxSpeed) * smoothTime);
    V goal = current - change;
    // Needs the old velocity, so it must come before the update below. From 0 to 10 at rest, with
    // smoothTime 1, a step of 0.5 and ample maxSpeed: change -10, temp -10, velocity 7.37, result
    // 2.63.
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    V result = goal + (change + temp) * e;
    // A positive dot means the result lies beyond the target as seen from current; snapping also
    // drops the velocity, which would otherwise carry the next step past it.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = V(0.0f);
    }
    return result;
}

}  // namespace

float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
float Magnitude(const Vec3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}
float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(b - a);
}
Vec3 Normalized(const Vec3& v) {
    return NormalizedT(v);
}
Vec3 Scale(const Vec3& a, const Vec3& b) {
    return a * b;
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    return ClampMagnitudeT(v, maxLength);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    return MoveTowardsT(current, target, maxDistance);
}

float Angle(const Vec3& from, const Vec3& to) {
    if (glm::length(from) <= kVectorEpsilon || glm::length(to) <= kVectorEpsilon) return 0.0f;
    // atan2 of |cross| and dot stays exact for nearly parallel vectors, where acos does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    // Only the sign of the dot matters, so axis may have any non-zero length.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    float sqr = glm::dot(onNormal, onNormal);
    if (sqr <= kVectorEpsilon * kVectorEpsilon) return Vec3(0.0f);
    // Dividing by the squared length makes up for onNormal not being unit: (3, 4, 0) onto (2, 0,
    // 0) gives 6/4 × 2 = 3 along X.
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float lengthA = glm::length(a);
    float lengthB = glm::length(b);
    if (lengthA <= kVectorEpsilon || lengthB <= kVectorEpsilon) return LerpUnclamped(a, b, t);
    Vec3 na = a / lengthA;
    Vec3 nb = b / lengthB;
    Vec3 pivot = glm::cross(na, nb);
    float sinAngle = glm::length(pivot);
    float cosAngle = glm::dot(na, nb);
    // Parallel directions have a vanishing cross product and so no turning axis. Equal directions
    // need none; opposite ones take the part of Up perpendicular to na, or of Right when na itself
    // lies along Up.
    if (sinAngle <= kVectorEpsilon) {
        if (cosAngle > 0.0f) return LerpUnclamped(a, b, t);
        pivot = axis::Up - na * glm::dot(na, axis::Up);
        if (glm::length(pivot) <= kVectorEpsilon) pivot = axis::Right - na * glm::dot(na, axis::Right);
    }
    pivot = glm::normalize(pivot);
    float angle = std::atan2(sinAngle, cosAngle) * t;
    // Rodrigues' rotation of na about an axis perpendicular to it.
    Vec3 direction = na * std::cos(angle) + glm::cross(pivot, na) * std::sin(angle);
    // Direction and length are blended apart: (2, 0, 0) to (0, 4, 0) at t = 0.5 turns 45° and has
    // length 3.
    return direction * LerpUnclamped(lengthA, lengthB, t);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return SmoothDampT(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Dot(const Vec2& a, const Vec2& b) {
    return glm::dot(a, b);
}
float Magnitude(const Vec2& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vec2& v) {
    return glm::dot(v, v);
}
float Distance(const Vec2& a, const Vec2& b) {
    return glm::length(b - a);
}
Vec2 Normalized(const Vec2& v) {
    return NormalizedT(v);
}
Vec2 Scale(const Vec2& a, const Vec2& b) {
    return a * b;
}
Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
    return ClampMagnitudeT(v, maxLength);
}
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
    return MoveTowardsT(current, target, maxDistance);
}

float Angle(const Vec2& from, const Vec2& to) {
    return std::fabs(SignedAngle(from, to));
}

float SignedAngle(const Vec2& from, const Vec2& to) {
    if (glm::length(from) <= kVectorEpsilon || glm::length(to) <= kVectorEpsilon) return 0.0f;
    // The Z component of the 3D cross product: (1, 0) to (0, 1) gives 1 with dot 0, hence +90.
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, glm::dot(from, to)) * kRad2Deg;
}

Vec2 Reflect(const Vec2& direction, const Vec2& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return SmoothDampT(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
