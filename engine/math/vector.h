#pragma once
// Vector helpers on top of GLM. Angles are degrees; directions follow the conventions in types.h.

#include "engine/math/types.h"

namespace engine {

/// Vectors shorter than this count as zero in Normalized, Angle and Project.
inline constexpr float kVectorEpsilon = 1e-6f;

float Dot(const Vec3& a, const Vec3& b);
/// cross(Up, Forward) = Right, cross(Forward, Right) = Up.
Vec3 Cross(const Vec3& a, const Vec3& b);
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// Unit vector along v; a (near) zero vector stays zero.
Vec3 Normalized(const Vec3& v);
/// Component-wise product.
Vec3 Scale(const Vec3& a, const Vec3& b);
/// v shortened to at most maxLength.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
/// t clamped to 0 … 1.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
/// Straight step of at most maxDistance towards target; never passes it (negative steps move away).
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
/// Unsigned angle between the directions in degrees, 0 … 180; 0 when either is zero.
float Angle(const Vec3& from, const Vec3& to);
/// Angle from `from` to `to` in degrees, -180 … 180, positive when turning about `axis` by that
/// angle takes from towards to (so SignedAngle(Forward, Right, Up) = 90).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// v projected onto the line along onNormal (any length); zero for a zero normal.
Vec3 Project(const Vec3& v, const Vec3& onNormal);
/// v with its component along planeNormal removed.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
/// Mirror of direction about the plane with the unit normal `normal`.
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
/// Spherical blend of directions (the length is blended linearly), t clamped to 0 … 1. Opposite
/// directions turn about an axis perpendicular to them (preferring Up).
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
/// The critically damped spring of SmoothDamp in mathf.h on a whole vector: maxSpeed limits the
/// length of the pull, and the result never passes the target along the line to it.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

float Dot(const Vec2& a, const Vec2& b);
float Magnitude(const Vec2& v);
float SqrMagnitude(const Vec2& v);
float Distance(const Vec2& a, const Vec2& b);
Vec2 Normalized(const Vec2& v);
Vec2 Scale(const Vec2& a, const Vec2& b);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance);
/// Unsigned angle in degrees, 0 … 180; 0 when either is zero.
float Angle(const Vec2& from, const Vec2& to);
/// -180 … 180, positive counter-clockwise (x right, y up).
float SignedAngle(const Vec2& from, const Vec2& to);
Vec2 Reflect(const Vec2& direction, const Vec2& normal);
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

}  // namespace engine
