#pragma once
// Seeded random numbers. The same seed gives the same sequence on every run and machine: the
// generator is std::mt19937_64 (whose output the standard fixes) and the conversions to ranges are
// our own, not the library's distributions.

#include <cstdint>
#include <random>

#include "engine/math/types.h"

namespace engine {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 5489;

    explicit Random(uint64_t seed = kDefaultSeed) : engine_(seed) {}

    /// Restarts the sequence of `seed`.
    void Seed(uint64_t seed) { engine_.seed(seed); }

    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform between min and max, both included (either order).
    float Range(float min, float max);
    /// Uniform whole number in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    /// Uniform point in the ball of radius 1.
    Vec3 InsideUnitSphere();
    /// Uniform direction (unit length).
    Vec3 OnUnitSphere();
    /// Uniform point in the disc of radius 1.
    Vec2 InsideUnitCircle();
    /// Uniform random orientation.
    Quat Rotation();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
