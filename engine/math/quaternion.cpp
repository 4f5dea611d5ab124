#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {

namespace {

using DQuat = glm::dquat;
using DMat3 = glm::dmat3;
using DVec3 = glm::dvec3;

constexpr double kPiD = 3.14159265358979323846;

// Below this cosine of the pitch the yaw and roll axes coincide (about 0.0006° from ±90°).
constexpr double kGimbalCos = 1e-5;

float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // Rounding to float may land on 360 (or produce -0); both read as 0.
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

}  // namespace

Quat Euler(const Vec3& degrees) {
    // Half angles in double so large or many-turn inputs keep float accuracy.
    auto half = [](float deg) { return static_cast<double>(deg) * (kPiD / 360.0); };
    double hx = half(degrees.x), hy = half(degrees.y), hz = half(degrees.z);
    DQuat yaw(std::cos(hy), 0.0, std::sin(hy), 0.0);
    DQuat pitch(std::cos(hx), std::sin(hx), 0.0, 0.0);
    DQuat roll(std::cos(hz), 0.0, 0.0, std::sin(hz));
    return Quat(yaw * pitch * roll);
}

Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

Vec3 EulerAngles(const Quat& q) {
    // R = Ry(yaw) Rx(pitch) Rz(roll) has forward column (cp sy, -sp, cp cy) and middle row
    // (sr cp, cr cp, -sp), which give the three angles while cp is not ~0.
    DMat3 m = glm::mat3_cast(glm::normalize(DQuat(q)));
    double sinPitch = -m[2][1];
    double cosPitch = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    double pitch = std::atan2(sinPitch, cosPitch);
    double yaw;
    double roll;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: with roll 0 the right column is (cy, 0, -sy).
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0;
    }
    constexpr double kToDegrees = 180.0 / kPiD;
    return {WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees), WrapDegrees(roll * kToDegrees)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Normalized(axis);
    if (n == Vec3(0.0f)) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (f == Vec3(0.0f)) return kIdentity;
    Vec3 right = glm::cross(Normalized(up), f);
    if (glm::length(right) <= kVectorEpsilon) return FromToRotation(axis::Forward, f);
    right = glm::normalize(right);
    Mat3 basis(right, glm::cross(f, right), f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    if (glm::length(from) <= kVectorEpsilon || glm::length(to) <= kVectorEpsilon) return kIdentity;
    // Double keeps 1 + cos θ exact enough for directions a hair short of opposite.
    DVec3 a = glm::normalize(DVec3(from));
    DVec3 b = glm::normalize(DVec3(to));
    double onePlusCos = 1.0 + glm::dot(a, b);
    if (onePlusCos < 1e-12) {
        DVec3 pivot = glm::cross(a, DVec3(axis::Right));
        if (glm::length(pivot) <= 1e-3) pivot = glm::cross(a, DVec3(axis::Forward));
        pivot = glm::normalize(pivot);
        return Quat(0.0f, static_cast<float>(pivot.x), static_cast<float>(pivot.y),
                    static_cast<float>(pivot.z));
    }
    // Half-way quaternion: (1 + cos θ, sin θ · axis) normalises to (cos θ/2, sin θ/2 · axis).
    DVec3 c = glm::cross(a, b);
    return Quat(glm::normalize(DQuat(onePlusCos, c.x, c.y, c.z)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Angle(const Quat& a, const Quat& b) {
    // The relative rotation's vector part over its w part: accurate also for tiny angles.
    Quat rel = glm::conjugate(a) * b;
    float vectorLength = glm::length(Vec3(rel.x, rel.y, rel.z));
    return 2.0f * std::atan2(vectorLength, std::fabs(rel.w)) * kRad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat qa = glm::normalize(a);
    Quat qb = glm::normalize(b);
    float cosAngle = glm::dot(qa, qb);
    if (cosAngle < 0.0f) {
        qb = -qb;
        cosAngle = -cosAngle;
    }
    if (cosAngle > 0.9995f) return glm::normalize(qa * (1.0f - t) + qb * t);
    float angle = std::acos(cosAngle);
    float sinAngle = std::sin(angle);
    return glm::normalize(qa * (std::sin((1.0f - t) * angle) / sinAngle) +
                          qb * (std::sin(t * angle) / sinAngle));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat qb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + qb * t);
}

Quat Inverse(const Quat& q) {
    return glm::inverse(q);
}
Vec3 Rotate(const Quat& q, const Vec3& v) {
    return q * v;
}
float Dot(const Quat& a, const Quat& b) {
    return glm::dot(a, b);
}
Quat Normalized(const Quat& q) {
    return glm::normalize(q);
}

}  // namespace engine
