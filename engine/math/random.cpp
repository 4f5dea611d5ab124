#include "engine/math/random.h"

#include <cmath>
#include <limits>

#include "engine/math/mathf.h"

namespace engine {

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    constexpr uint32_t kSteps = (1u << 24) - 1;
    return static_cast<float>(engine_() >> 40) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    float lo = std::fmin(min, max);
    float hi = std::fmax(min, max);
    return Clamp(min + (max - min) * Value(), lo, hi);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Redraw the few values above the largest multiple of span so every result is equally likely.
    uint64_t rejectFrom = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
    uint64_t x;
    do {
        x = engine_();
    } while (x >= rejectFrom);
    return static_cast<int>(min + static_cast<int64_t>(x % span));
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    // Uniform height and longitude give a uniform point on the sphere (Archimedes).
    float z = Range(-1.0f, 1.0f);
    float longitude = Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(longitude), r * std::sin(longitude), z};
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::Rotation() {
    // Uniform unit quaternion from three uniforms (Shoemake).
    float u1 = Value();
    float a = 2.0f * kPi * Value();
    float b = 2.0f * kPi * Value();
    float s1 = std::sqrt(1.0f - u1);
    float s2 = std::sqrt(u1);
    return glm::normalize(Quat(s2 * std::cos(b), s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b)));
}

}  // namespace engine
