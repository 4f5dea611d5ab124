#pragma once
// Functions: the vector arithmetic shared by the motion and camera code. Most operations take an
// Axes mask and touch only the components it selects; a mask of None (or an unknown value)
// selects no component.

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "game/foundation/axes.h"

namespace sniper {

class Functions {
public:
    /// current + (target − current) × percent, not clamped.
    static float CalculateWithPercent(float current, float target, float percent);
    static engine::Vec3 CalculateWithPercent(engine::Vec3 current, engine::Vec3 target, float percent);
    /// All four channels.
    static engine::Color CalculateWithPercent(engine::Color current, engine::Color target, float percent);

    /// True when the squared distance is below `acceptableRange`.
    static bool Approximately(engine::Vec3 vector1, engine::Vec3 vector2, float acceptableRange);
    /// True when 1 − |dot(a, b)| is below `acceptableRange`.
    static bool Approximately(engine::Quat quatA, engine::Quat quatB, float acceptableRange);

    static engine::Vec3 CreateUniformVector(float value);

    /// vector1 with the selected components taken from vector2.
    static engine::Vec3 Equate(engine::Vec3 vector1, engine::Vec3 vector2, Axes axes);
    /// The selected components of `vector`, the others 0.
    static engine::Vec3 Equate(engine::Vec3 vector, Axes axes);
    /// vector1 with the selected x, y, z taken from vector2; w stays vector1's.
    static engine::Quat Equate(engine::Quat vector1, engine::Quat vector2, Axes axes);
    /// The identity with the selected x, y, z taken from `vector` (not normalised).
    static engine::Quat Equate(engine::Quat vector, Axes axes);

    /// The selected components clamped to min … max.
    static engine::Vec3 Clamp(engine::Vec3 vector, float min, float max, Axes axes);
    /// True when every selected axis differs by at most that axis of `spreading`.
    static bool OverlapVectors(engine::Vec3 vector1, engine::Vec3 vector2, engine::Vec3 spreading, Axes axes);
    /// Inclusive, bounds in either order.
    static bool IsBetween(float testValue, float bound1, float bound2);
    /// XY, XZ, YZ swap those two components; any other mask returns the vector unchanged.
    static engine::Vec3 Invert(engine::Vec3 vector, Axes axes);
    /// 1 on the selected components, 0 elsewhere; (1, 1, 1) for XYZ, None and unknown masks.
    static engine::Vec3 NewNormVector(Axes axes);

    /// x to the power `pow`.
    static float SQR(float x, float pow);
    static engine::Vec3 SQR(engine::Vec3 vector, float pow);
    /// x to the power 1 / `pow`.
    static float SQRT(float x, float pow);
    /// factor / x; for x = 0 logs "{x}! Calculate exception" and returns 0.
    static float Reverse(float x, float factor);
    /// factor / component, 0 where the component is 0.
    static engine::Vec3 Reverse(engine::Vec3 vector, float factor);
    static engine::Vec3 Abs(engine::Vec3 vector);
    /// Component-wise quotient; a zero component of vector2 gives an infinite or NaN component.
    static engine::Vec3 Divide(engine::Vec3 vector1, engine::Vec3 vector2);

    /// cos(x × frequency) × amplitude; x in radians.
    static float Cos(float x, float amplitude, float frequency);
    static float Sin(float x, float amplitude, float frequency);
    static engine::Vec3 Cos(engine::Vec3 x, engine::Vec3 amplitude, engine::Vec3 frequency);
    static engine::Vec3 Sin(engine::Vec3 x, engine::Vec3 amplitude, engine::Vec3 frequency);

    /// Start speed that reaches x from x0 in `time` under constant acceleration a.
    static engine::Vec3 KinematicMovementSpeed(engine::Vec3 x, engine::Vec3 x0, engine::Vec3 a, float time);
    /// Position after `time` from x0 with start speed `speed` and constant acceleration a.
    static engine::Vec3 KinematicMovementHeight(engine::Vec3 x0, engine::Vec3 speed, engine::Vec3 a,
                                                float time);

    /// Σ(mass × world position) / Σ mass over bodies with Mass() and Position(); null entries
    /// are skipped and a zero total mass gives the origin.
    template <class Bodies>
    static engine::Vec3 CenterOfMass(const Bodies& bodies) {
        engine::Vec3 weighted{0.0f};
        float total = 0.0f;
        for (const auto& body : bodies) {
            if (!body) continue;
            weighted += body->Mass() * body->Position();
            total += body->Mass();
        }
        return total != 0.0f ? weighted / total : engine::Vec3{0.0f};
    }
    /// The same over parallel lists; pairs beyond the shorter list are ignored.
    static engine::Vec3 CenterOfMass(std::span<const float> masses, std::span<const engine::Vec3> positions);

    /// Each selected axis uniform between the two components (inclusive); the others keep
    /// vector1's component.
    static engine::Vec3 RandomVector(engine::Vec3 vector1, engine::Vec3 vector2, Axes axes);
    /// RandomVector of relative − spreading and relative + spreading.
    static engine::Vec3 RandomSpreadRelatively(engine::Vec3 relative, engine::Vec3 spreading, Axes axes);
    /// Uniform in relative − spreading … relative + spreading.
    static float RandomSpreadRelatively(float relative, float spreading);
};

}  // namespace sniper
