/*
 * Arithmetic on floats, vectors, colours and quaternions that keeps no state of its own. Equate is
 * the shared selector for masked work: Clamp and NewNormVector prepare a full vector and let
 * Equate pick the components, while OverlapVectors and RandomVector read the mask themselves. The
 * random helpers draw from the running world's generator, so they need a current world and advance
 * a sequence shared with its other users.
 */
#include "game/foundation/functions.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"

namespace sniper {

using engine::Vec3;

// A percent of 1 means the whole way: from 10 to 20, 0.25 gives 12.5 and 1.5 runs past the target
// to 25.
float Functions::CalculateWithPercent(float current, float target, float percent) {
    return current + (target - current) * percent;
}

Vec3 Functions::CalculateWithPercent(Vec3 current, Vec3 target, float percent) {
    return current + (target - current) * percent;
}

engine::Color Functions::CalculateWithPercent(engine::Color current, engine::Color target, float percent) {
    return engine::Color::LerpUnclamped(current, target, percent);
}

// The range is compared with the squared distance, so no root is taken; to accept points closer
// than 0.1, pass 0.01.
bool Functions::Approximately(Vec3 vector1, Vec3 vector2, float acceptableRange) {
    const Vec3 d = vector1 - vector2;
    return d.x * d.x + d.y * d.y + d.z * d.z < acceptableRange;
}

bool Functions::Approximately(engine::Quat quatA, engine::Quat quatB, float acceptableRange) {
    // The absolute value is needed because q and -q describe the same rotation, yet their dot
    // product is -1. Both inputs should be unit length.
    return 1.0f - std::fabs(engine::Dot(quatA, quatB)) < acceptableRange;
}

Vec3 Functions::CreateUniformVector(float value) {
    return {value, value, value};
}

Vec3 Functions::Equate(Vec3 vector1, Vec3 vector2, Axes axes) {
    const AxisMask mask = AxisMask::Of(axes);
    return {mask.x ? vector2.x : vector1.x, mask.y ? vector2.y : vector1.y, mask.z ? vector2.z : vector1.z};
}

Vec3 Functions::Equate(Vec3 vector, Axes axes) {
    return Equate(Vec3{0.0f}, vector, axes);
}

engine::Quat Functions::Equate(engine::Quat vector1, engine::Quat vector2, Axes axes) {
    const AxisMask mask = AxisMask::Of(axes);
    engine::Quat result = vector1;
    if (mask.x) result.x = vector2.x;
    if (mask.y) result.y = vector2.y;
    if (mask.z) result.z = vector2.z;
    return result;
}

engine::Quat Functions::Equate(engine::Quat vector, Axes axes) {
    return Equate(engine::kIdentity, vector, axes);
}

// Everything is clamped first, then only the selected results are kept: (5, -3, 2) clamped to 0 …
// 1 on XY gives (1, 0, 2).
Vec3 Functions::Clamp(Vec3 vector, float min, float max, Axes axes) {
    return Equate(vector, glm::clamp(vector, Vec3{min}, Vec3{max}), axes);
}

bool Functions::OverlapVectors(Vec3 vector1, Vec3 vector2, Vec3 spreading, Axes axes) {
    const AxisMask mask = AxisMask::Of(axes);
    const Vec3 d = glm::abs(vector2 - vector1);
    // An unselected axis passes its test unseen, so a mask without any axis makes this true for
    // all inputs.
    return (!mask.x || d.x <= spreading.x) && (!mask.y || d.y <= spreading.y) &&
           (!mask.z || d.z <= spreading.z);
}

bool Functions::IsBetween(float testValue, float bound1, float bound2) {
    return testValue >= std::min(bound1, bound2) && testValue <= std::max(bound1, bound2);
}

Vec3 Functions::Invert(Vec3 vector, Axes axes) {
    switch (axes) {
        case Axes::XY:
            return {vector.y, vector.x, vector.z};
        case Axes::XZ:
            return {vector.z, vector.y, vector.x};
        case Axes::YZ:
            return {vector.x, vector.z, vector.y};
        default:
            return vector;
    }
}

Vec3 Functions::NewNormVector(Axes axes) {
    // The masks are listed one by one because Equate would turn None into a zero vector, whereas
    // the default branch must give ones.
    switch (axes) {
        case Axes::X:
        case Axes::Y:
        case Axes::Z:
        case Axes::XY:
        case Axes::XZ:
        case Axes::YZ:
            return Equate(Vec3{1.0f}, axes);
        default:
            return Vec3{1.0f};
    }
}

float Functions::SQR(float x, float pow) {
    return std::pow(x, pow);
}

Vec3 Functions::SQR(Vec3 vector, float pow) {
    return {std::pow(vector.x, pow), std::pow(vector.y, pow), std::pow(vector.z, pow)};
}

// SQRT(27, 3) is about 3. Keep x non-negative, since a fractional power of a negative number is
// NaN, and `pow` non-zero.
float Functions::SQRT(float x, float pow) {
    return std::pow(x, 1.0f / pow);
}

float Functions::Reverse(float x, float factor) {
    if (x == 0.0f) {
        engine::Log::Info("{0}! Calculate exception", x);
        return 0.0f;
    }
    return factor / x;
}

Vec3 Functions::Reverse(Vec3 vector, float factor) {
    auto one = [factor](float c) { return c == 0.0f ? 0.0f : factor / c; };
    return {one(vector.x), one(vector.y), one(vector.z)};
}

Vec3 Functions::Abs(Vec3 vector) {
    return glm::abs(vector);
}

Vec3 Functions::Divide(Vec3 vector1, Vec3 vector2) {
    return vector1 / vector2;
}

float Functions::Cos(float x, float amplitude, float frequency) {
    return std::cos(x * frequency) * amplitude;
}

float Functions::Sin(float x, float amplitude, float frequency) {
    return std::sin(x * frequency) * amplitude;
}

Vec3 Functions::Cos(Vec3 x, Vec3 amplitude, Vec3 frequency) {
    return glm::cos(x * frequency) * amplitude;
}

Vec3 Functions::Sin(Vec3 x, Vec3 amplitude, Vec3 frequency) {
    return glm::sin(x * frequency) * amplitude;
}

// This is x = x0 + v·t + a·t²/2 solved for v, so `time` must not be zero. Reaching 10 from 0 in 2
// s under a = -10 needs (10 + 20) / 2 = 15; KinematicMovementHeight with that speed returns to 10.
Vec3 Functions::KinematicMovementSpeed(Vec3 x, Vec3 x0, Vec3 a, float time) {
    return (x - x0 - a * time * time * 0.5f) / time;
}

Vec3 Functions::KinematicMovementHeight(Vec3 x0, Vec3 speed, Vec3 a, float time) {
    return x0 + speed * time + a * time * time * 0.5f;
}

Vec3 Functions::CenterOfMass(std::span<const float> masses, std::span<const Vec3> positions) {
    // A shorter position list must not read past its end.
    const size_t count = std::min(masses.size(), positions.size());
    Vec3 weighted{0.0f};
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        weighted += masses[i] * positions[i];
        total += masses[i];
    }
    // Masses 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. Empty lists leave the total at zero and
    // must not reach the division.
    return total != 0.0f ? weighted / total : Vec3{0.0f};
}

Vec3 Functions::RandomVector(Vec3 vector1, Vec3 vector2, Axes axes) {
    const AxisMask mask = AxisMask::Of(axes);
    engine::Random& random = engine::World::Current().GetRandom();
    // Starting from vector1 is what leaves unselected axes at its values. The generator is asked
    // only for selected axes, in x, y, z order, so changing the mask or this order changes what a
    // seeded sequence yields.
    Vec3 result = vector1;
    if (mask.x) result.x = random.Range(vector1.x, vector2.x);
    if (mask.y) result.y = random.Range(vector1.y, vector2.y);
    if (mask.z) result.z = random.Range(vector1.z, vector2.z);
    return result;
}

Vec3 Functions::RandomSpreadRelatively(Vec3 relative, Vec3 spreading, Axes axes) {
    return RandomVector(relative - spreading, relative + spreading, axes);
}

float Functions::RandomSpreadRelatively(float relative, float spreading) {
    return engine::World::Current().GetRandom().Range(relative - spreading, relative + spreading);
}

}  // namespace sniper
