#pragma once
// Rotations. Angles are degrees. Euler angles (x = pitch, y = yaw, z = roll) apply roll about Z
// first, then pitch about X, then yaw about Y: Euler(x, y, z) = yaw * pitch * roll. A positive
// pitch looks down (+Z turns towards -Y); a positive yaw turns +Z towards +X.

#include "engine/math/types.h"

namespace engine {

/// Rotation from Euler angles in degrees (any range).
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
/// Euler angles of q in degrees, each in [0, 360), with pitch in [0, 90] ∪ [270, 360). Straight up
/// or down (pitch within about 0.0006° of ±90) the roll is read as 0 and yaw takes the whole turn.
Vec3 EulerAngles(const Quat& q);
/// Rotation of `degrees` about `axis` (any length; a zero axis gives the identity).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation taking +Z to forward and +Y as close to up as possible. A zero forward gives the
/// identity; a forward parallel to up (or a zero up) gives FromToRotation(Forward, forward).
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
/// Shortest rotation taking the direction `from` to `to`; identity when either is zero. Opposite
/// directions turn 180° about an axis perpendicular to them.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Step from `from` towards `to` of at most maxDegrees; never passes `to` (negative steps turn
/// away).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle of the rotation between a and b in degrees, 0 … 180.
float Angle(const Quat& a, const Quat& b);
/// Spherical blend along the shortest path, t clamped to 0 … 1.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
/// Normalised linear blend along the shortest path, t clamped to 0 … 1.
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat Inverse(const Quat& q);
Vec3 Rotate(const Quat& q, const Vec3& v);
float Dot(const Quat& a, const Quat& b);
/// Unit quaternion; a zero one gives the identity.
Quat Normalized(const Quat& q);

}  // namespace engine
