#pragma once
// Scalar helpers shared by the motion, camera and UI code. Angles are degrees.

#include <cmath>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float kDeg2Rad = kPi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// `value` limited to min … max (min wins when the bounds are crossed).
inline float Clamp(float value, float min, float max) {
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}

inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Blend from a to b, t clamped to 0 … 1.
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

/// Where `value` lies between a and b as 0 … 1 (clamped); 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

/// One step from current towards target of at most maxDelta; never passes the target. A negative
/// maxDelta steps away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    float diff = target - current;
    if (std::fabs(diff) <= maxDelta) return target;
    return current + (diff >= 0.0f ? maxDelta : -maxDelta);
}

/// t wrapped into [0, length); 0 when length <= 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t; that point is 0 on the circle.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

/// t bounced between 0 and length: 0 → length → 0 → … with period 2 × length.
inline float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

/// Shortest signed turn from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

/// Blend of angles (degrees) along the shortest turn, t clamped to 0 … 1.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

/// Like MoveTowards for angles in degrees: turns the shortest way and stops on target.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

/// True when a and b differ by at most one part in a million of the larger (absolutely below 1).
inline bool Approximately(float a, float b) {
    float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= 1e-6f * scale;
}

/// Blend from `from` to `to` with the eased factor 3t² − 2t³, t clamped to 0 … 1.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}

/// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// One step of a critically damped spring from current towards target, as camera followers use.
/// `velocity` (units per second) is the spring's state, kept by the caller between calls.
/// With ω = 2 / smoothTime and x = ω·dt the step is
///     change = clamp(current − target, ±maxSpeed·smoothTime)
///     temp   = (velocity + ω·change)·dt
///     velocity ← (velocity − ω·temp)·e,   result = current − change + (change + temp)·e
/// where e = 1 / (1 + x + 0.48x² + 0.235x³) approximates exp(−x). The result never passes the
/// target: on overshoot it lands on the target with zero velocity. dt <= 0 changes nothing.
/// smoothTime is in seconds (about the time to reach the target), floored at 0.0001.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = std::fmax(0.0f, maxSpeed) * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = goal + (change + temp) * e;
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace engine
