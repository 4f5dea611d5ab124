#pragma once
// A designer curve: value over time through keyframes, cubic Hermite between neighbouring keys.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slope (value per unit time) arriving at the key; an infinite slope holds the previous value.
    float inTangent = 0;
    /// Slope leaving the key; an infinite slope holds this key's value up to the next key.
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    /// Keys in any order; they are sorted by time (keys at equal times keep their order).
    explicit Curve(std::vector<Keyframe> keys);

    /// Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// Eased from (t0, v0) to (t1, v1) with flat ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    /// Value at t: 0 with no keys, the first or last key's value outside the key range.
    float Evaluate(float t) const;
    /// Inserts key in time order, after keys with the same time; returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

    /// Sorted by time.
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int KeyCount() const { return static_cast<int>(keys_.size()); }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
