#pragma once
// Utility: the short number format in which the game shows money, rewards and prices
// (FormatK: 999, 1.50k, 12.3k, 123k, 1.23M), time stamps and texts, rounding helpers and a few
// developer aids.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/loop/world.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/types.h"

namespace sniper {

class Utility {
public:
    /// Magnitude suffixes of FormatK: index i means the value was divided by 1000 i times.
    static constexpr std::array<std::string_view, 23> shortNotation = {
        "",  "k", "M", "B", "T",  "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc",
        "U", "D", "a", "j", "aa", "jj", "!",  "!!", "ss", "dd", "nn"};
    static constexpr engine::Color enabledColor{1, 1, 1, 1};
    static constexpr engine::Color disabledColor{1, 1, 1, 0.5f};
    static constexpr engine::Color exploredAlpha{1, 1, 1, 0.75f};
    static constexpr engine::Color zeroAlpha{1, 1, 1, 0};
    /// Preferences key of LastExitTime.
    static constexpr std::string_view kLastExitTimeKey = "lastExitTime";

    /// Whole seconds since the last exit, set by DateTimeSinceLastExit (starts at 0).
    static int32_t& BonusTimeInSeconds();
    /// LocalTime() of the last exit as stored under "lastExitTime"; 0 when never stored.
    static double LastExitTime();
    static void SetLastExitTime(double value);

    /// Short number text with a magnitude suffix. The game always passes ("N0", 1000, 1000,
    /// false, true). Nullopt past the last suffix (about 10^69 and more).
    static std::optional<std::string> FormatK(double target, std::string_view lowDecimalFormat, int maxValue,
                                              int minValue, bool isIgnoreLowDecWhenLessThanMinValue,
                                              bool isAuto);
    /// `value` in a standard number format: "N<d>" grouped with "," and d decimals (d = 2 when
    /// missing), "F<d>" the same without grouping; half away from zero, "." as decimal point.
    /// Any other format gives the shortest text that reads back as the value.
    static std::string FormatNumber(double value, std::string_view format);

    /// Milliseconds since 1970-01-01 00:00 UTC, a whole number.
    static double DateToTimeUnix();
    /// Seconds from 1900-01-01 00:00 to the device's local wall-clock time as it reads.
    static double LocalTime();
    /// Readable time since LastExitTime ("1 hours, 2 minutes, 5 seconds"); nullopt when no exit
    /// time is stored.
    static std::optional<std::string> DateTimeSinceLastExit();
    /// Clock text of `seconds` + 1: "mm:ss", or "h:mm:ss" from one hour on ("0" -> "00:01").
    static std::string ConvertToTime(float seconds);
    /// The first run of decimal digits in `str` ("Level 12" -> 12). A text without digits, or
    /// whose number does not fit 32 bits, logs an error and gives 0.
    static int GetNumberFromString(std::string_view str);

    /// The start of the main camera's ray through the pointer, with z set to 0 (the world point
    /// under the pointer in a 2D view). Zero without a main camera.
    static engine::Vec3 MousePointInWorld();

    /// `value` cut toward zero after `digits` decimals, then held at single precision.
    static double Truncate2(double value, int digits);
    /// Keeps `digits` significant integer digits (1234, 2 -> 1200); half to even.
    static double RoundToX(double num, int digits);
    /// `num` rounded to `digits` decimals, half to even.
    static double RoundToXFromEnd(double num, int digits);
    /// `num` rounded to a step chosen by its size: 10 000 above 10^10, 1 000 above 10^7, 100
    /// above 10^4, else 10.
    static double RoundToXFromEnd(double num);
    /// Fibonacci number: 0 for n <= 0, then 1, 1, 2, 3, 5 ...
    static int64_t Fib(int n);
    /// x! (1 for x <= 1).
    static int64_t Fac(int64_t x);
    /// `id` wrapped into 0 ... length - 1 (-1, 5 -> 4); 0 when length is 0.
    static int Repeat(int id, int length);

    /// Shuffles in place (Fisher-Yates from the back) with a fresh generator and returns the
    /// same array. The generator's seed is drawn from the running world's seeded sequence, so a
    /// run with a given seed shuffles the same way.
    template <class T>
    static std::vector<T>& ShuffleArray(std::vector<T>& array) {
        engine::Random random(FreshSeed());
        for (size_t n = array.size(); n >= 2; --n) {
            size_t j = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
            std::swap(array[n - 1], array[j]);
        }
        return array;
    }

    /// Developer lines for 5 s (through DebugDraw): red from `origin` along `normal`, and two blue
    /// lines of length 2 crossing at `origin` in the plane perpendicular to `normal`.
    static void DrawPlane(engine::Vec3 origin, engine::Vec3 normal);

private:
    struct State {
        int32_t bonusTimeInSeconds = 0;
    };
    static uint64_t FreshSeed();
};

}  // namespace sniper
