/*
 * Turns numbers and times into display text and supplies small maths, seed and drawing helpers.
 * FormatK picks a scale and a format and hands over to FormatNumber, which sends N and F formats
 * through FixedText and ScaledDigits, so the rounding of those formats is decided in one place.
 * The exit-time functions work as a chain: SetLastExitTime stores a LocalTime value as text,
 * LastExitTime parses it, and DateTimeSinceLastExit turns the difference into text and records it
 * in the current world's State.
 */
#include "game/foundation/utility.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "game/foundation/debug_draw.h"
#include "game/persistence/cache_util.h"
#include "game/persistence/player_prefs.h"

namespace sniper {

namespace {

// Single precision without the undefined behaviour of converting an out-of-range double.
float ToFloat(double value) {
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and passes through the cast as NaN.
    return static_cast<float>(value);
}

// Digits of round(|value| * 10^decimals), half away from zero, taken from the value's 15
// significant digits: the number is rounded as its text reads, so 1.005 (held as 1.00499...)
// gives 1.01 with two decimals.
std::string ScaledDigits(double magnitude, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", magnitude);  // d.dddddddddddddde±x
    std::string digits;
    digits.reserve(20);
    digits.push_back(text[0]);
    digits.append(text + 2, 14);
    // The value must be finite: the text of NaN or infinity has no 'e', and strchr would return
    // null. FixedText returns early for both.
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // digits[i] weighs 10^(exponent - i); keep the weights down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    bool roundUp = false;
    if (keep < 0) {
        digits.clear();  // below half of the last place
    } else if (keep < static_cast<int>(digits.size())) {
        // With keep at 0 no digit stays, yet the first one still decides the rounding: 0.006 with
        // two decimals has exponent -3, its 6 rounds up, and the result is the single digit 1,
        // read as 0.01.
        roundUp = digits[keep] >= '5';
        digits.resize(keep);
    } else {
        // Places beyond the 15 significant digits are filled with zeros.
        digits.append(keep - digits.size(), '0');
    }
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // Only nines, or no digits at all, were kept, so the carry needs a new leading place:
            // 9.996 with two decimals keeps 999, turns it into 000 and becomes 1000, read as
            // 10.00.
            digits.insert(digits.begin(), '1');
        }
    }
    // Leading zeros go, so a value that rounds to zero comes back as an empty string; FixedText
    // relies on that to drop the minus sign.
    size_t firstNonZero = digits.find_first_not_of('0');
    digits.erase(0, firstNonZero == std::string::npos ? digits.size() : firstNonZero);
    return digits;
}

std::string FixedText(double value, int decimals, bool grouped) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string digits = ScaledDigits(std::fabs(value), decimals);
    const bool negative = value < 0 && !digits.empty();  // no "-0"
    // Pads on the left until one integer digit stands before the decimals: 0.05 with two decimals
    // arrives as "5", becomes "005" and prints as 0.05.
    if (digits.size() < static_cast<size_t>(decimals) + 1)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    const size_t integerLength = digits.size() - decimals;

    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 2);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < integerLength; ++i) {
        // A comma goes in wherever the count of integer digits still to come is a multiple of
        // three: for 1234567 that is before the 2 and before the 5, giving 1,234,567.
        if (grouped && i > 0 && (integerLength - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, integerLength, std::string::npos);
    }
    return out;
}

// Characters of the integer part as the number's text shows it, a minus sign counted.
int IntegerPartLength(double value) {
    if (!std::isfinite(value)) return 0;
    // The largest double has 309 integer digits, so the buffer holds any finite value.
    char text[400];
    int length = std::snprintf(text, sizeof text, "%.0f", std::trunc(std::fabs(value)));
    return length + (value < 0 ? 1 : 0);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts January and February in the year before and the
    // leap day at the very end.
    y -= m <= 2;
    // Negative years are shifted first because division cuts toward zero; this way yoe stays
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4, yoe 369 and doy 306, hence doe 135080; 4 * 146097 + 135080 is
    // 719468, and the subtraction makes that day 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

int32_t& Utility::BonusTimeInSeconds() {
    return engine::World::Current().Statics<State>().bonusTimeInSeconds;
}

double Utility::LastExitTime() {
    std::string text = PlayerPrefs::GetString(kLastExitTimeKey, "0");
    // A missing key reads as "0" and unreadable text also ends as 0, which DateTimeSinceLastExit
    // takes to mean that no exit was stored.
    if (std::optional<double> value = CacheUtil::ParseDouble(text)) return *value;
    engine::Log::Error("Utility: stored \"{0}\" is not a number: \"{1}\"; using 0", kLastExitTimeKey, text);
    return 0;
}

void Utility::SetLastExitTime(double value) {
    PlayerPrefs::SetString(kLastExitTimeKey, CacheUtil::DoubleToText(value));
}

// ---- number texts -----------------------------------------------------------------------------

std::string Utility::FormatNumber(double value, std::string_view format) {
    if (!format.empty() && (format[0] == 'N' || format[0] == 'n' || format[0] == 'F' || format[0] == 'f')) {
        int decimals = 2;
        std::string_view rest = format.substr(1);
        bool valid = true;
        if (!rest.empty()) {
            auto [next, error] = std::from_chars(rest.data(), rest.data() + rest.size(), decimals);
            // The whole remainder must be a number from 0 to 99; "N2x" or "N-1" counts as another
            // format and gets the shortest text.
            valid =
                error == std::errc() && next == rest.data() + rest.size() && decimals >= 0 && decimals <= 99;
        }
        if (valid) return FixedText(value, decimals, format[0] == 'N' || format[0] == 'n');
    }
    return fmt::format("{}", value);
}

std::optional<std::string> Utility::FormatK(double target, std::string_view lowDecimalFormat, int maxValue,
                                            int minValue, bool isIgnoreLowDecWhenLessThanMinValue,
                                            bool isAuto) {
    // Every value below maxValue is written unscaled, which with a positive limit includes all
    // negatives: -5000 under "N0" gives -5,000.
    if (target < maxValue) {
        std::string_view format = lowDecimalFormat;
        // Zero is outside both ranges and keeps lowDecimalFormat.
        if (isIgnoreLowDecWhenLessThanMinValue &&
            ((target > 0 && target < minValue) || (target < 0 && target > -minValue))) {
            format = "N0";
        }
        return FormatNumber(target, format);
    }

    constexpr int kLastSuffix = static_cast<int>(shortNotation.size()) - 1;
    // The first division happens without a test, since the value has already reached maxValue.
    // From here on i counts the divisions and is the index of the suffix.
    target /= 1000;
    int i = 1;
    // The value is rounded at single precision, half to even: 999.5 becomes 1000 and is divided
    // again. The bound keeps infinity (or a minValue of 0) from looping for ever.
    while (i <= kLastSuffix && std::nearbyint(ToFloat(target)) >= static_cast<float>(minValue)) {
        // With minValue 1000, 999500 is first 999.5, which rounds to 1000, so it becomes 0.9995
        // with i = 2 and prints as 1.00M rather than 1,000k.
        target /= 1000;
        ++i;
    }

    std::string_view format = lowDecimalFormat;
    if (isAuto) {
        // Fewer decimals as the integer part grows keep about three digits on show: 1.50k, 12.3k,
        // 123k. This replaces lowDecimalFormat for scaled values.
        switch (IntegerPartLength(target)) {
            case 1:
                format = "N2";
                break;
            case 2:
                format = "N1";
                break;
            case 3:
            case 4:
            case 5:
                format = "N0";
                break;
            default:
                format = "N2";
                break;
        }
    }
    // After the loop has used up the table, i equals its size and must not be used as an index.
    if (i > kLastSuffix) return std::nullopt;
    std::string text = FormatNumber(target, format);
    text += shortNotation[i];
    return text;
}

// ---- time -------------------------------------------------------------------------------------

double Utility::DateToTimeUnix() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

double Utility::LocalTime() {
    using namespace std::chrono;
    // One reading serves both the calendar fields and the fraction, so they cannot fall in
    // different seconds.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double fraction =
        static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000) / 1e6;
    const int64_t days =
        DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - DaysFromCivil(1900, 1, 1);
    // Counts the local calendar fields as if every day had 86400 seconds. The result has another
    // epoch and unit than DateToTimeUnix, so the two must not be mixed.
    return static_cast<double>(days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
           fraction;
}

std::optional<std::string> Utility::DateTimeSinceLastExit() {
    const double lastExit = LastExitTime();
    // Returning here leaves BonusTimeInSeconds at its earlier value.
    if (lastExit == 0) return std::nullopt;
    const double elapsed = std::trunc(LocalTime() - lastExit);
    // Limited before the cast, because converting a double outside the int32 range is undefined.
    const int32_t total = elapsed >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                          : elapsed <= std::numeric_limits<int32_t>::min()
                              ? std::numeric_limits<int32_t>::min()
                              : static_cast<int32_t>(elapsed);
    BonusTimeInSeconds() = total;

    // 90061 seconds give 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second. Years count
    // as 365 days and months as 30, so 400 days read as 1 year, 1 month and 5 days.
    const int32_t days = total / 86400;
    const int32_t hours = total / 3600 % 24;
    const int32_t minutes = total / 60 % 60;
    const int32_t secs = total % 60;
    const int32_t years = days / 365;
    const int32_t months = days % 365 / 30;
    const int32_t restDays = days % 365 % 30;

    std::string text;
    if (years > 0) text += fmt::format("{0} years, ", years);
    if (months > 0) text += fmt::format("{0} months, ", months);
    if (restDays > 0) text += fmt::format("{0} days, ", restDays);
    if (hours > 0) text += fmt::format("{0} hours, ", hours);
    if (minutes > 0) text += fmt::format("{0} minutes, ", minutes);
    // Seconds are added even when zero, so the text is never empty.
    text += fmt::format("{0} seconds", secs);
    return text;
}

std::string Utility::ConvertToTime(float seconds) {
    const double duration = static_cast<double>(seconds + 1.0f);
    // Whole milliseconds, half away from zero.
    const double roundedMs = std::round(duration * 1000.0);
    const bool negative = roundedMs < 0;
    // The magnitude is split and the sign put in front later, which keeps the remainders
    // non-negative: -3 becomes -2 after the added second and reads -00:02.
    const int64_t ms = static_cast<int64_t>(std::fabs(roundedMs));
    const int64_t totalSeconds = ms / 1000;
    const int64_t hours = totalSeconds / 3600;
    const int64_t minutes = totalSeconds / 60 % 60;
    const int64_t secs = totalSeconds % 60;
    const char* sign = negative ? "-" : "";
    // From one full hour on the hours lead, so an hour reads 1:00:00 and not 00:00.
    if (hours >= 1) return fmt::format("{0}{1}:{2:02}:{3:02}", sign, hours, minutes, secs);
    return fmt::format("{0}{1:02}:{2:02}", sign, minutes, secs);
}

int Utility::GetNumberFromString(std::string_view str) {
    // Only digits are looked for, so a minus sign is ignored ("-7" gives 7), and digits after the
    // first run are not read.
    const size_t begin = str.find_first_of("0123456789");
    if (begin == std::string_view::npos) {
        engine::Log::Error("Utility: no number in \"{0}\"", str);
        return 0;
    }
    size_t end = str.find_first_not_of("0123456789", begin);
    if (end == std::string_view::npos) end = str.size();
    int32_t value = 0;
    auto [next, error] = std::from_chars(str.data() + begin, str.data() + end, value);
    if (error != std::errc() || next != str.data() + end) {
        engine::Log::Error("Utility: the number in \"{0}\" does not fit 32 bits", str);
        return 0;
    }
    return value;
}

engine::Vec3 Utility::MousePointInWorld() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0, 0, 0};
    engine::Vec3 point = camera->ScreenRay(engine::Input::Get().PointerPosition()).origin;
    point.z = 0;
    return point;
}

// ---- rounding and small maths -----------------------------------------------------------------

double Utility::Truncate2(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // 1.239 with two digits goes 123.9, 123, 1.23 and is then narrowed to float, so the returned
    // double carries single-precision error.
    return static_cast<double>(ToFloat(std::trunc(value * scale) / scale));
}

double Utility::RoundToX(double num, int digits) {
    if (!(num > 0) || !std::isfinite(num)) return num;  // no digits to count
    // 98765 has 5 integer digits; keeping 3 makes power 100, so 987.65 rounds to 988 and the
    // result is 98800.
    const double integerDigits = std::floor(std::log10(num) + 1);
    if (digits >= integerDigits) return num;
    const double power = static_cast<double>(std::pow(10.0f, static_cast<float>(integerDigits - digits)));
    return std::nearbyint(num / power) * power;
}

double Utility::RoundToXFromEnd(double num, int digits) {
    const double power = std::pow(10.0, -digits);
    return std::nearbyint(num / power) * power;
}

double Utility::RoundToXFromEnd(double num) {
    double step = 10;
    // The limits are exclusive, so exactly 10000 still uses step 10, as do negative numbers. Ties
    // go to the even multiple: 15 and 25 both give 20.
    if (num > 1e10) {
        step = 10000;
    } else if (num > 1e7) {
        step = 1000;
    } else if (num > 1e4) {
        step = 100;
    }
    return std::nearbyint(num / step) * step;
}

int64_t Utility::Fib(int n) {
    if (n <= 0) return 0;
    int64_t previous = 0;
    int64_t current = 1;
    for (int i = 1; i < n; ++i) {
        // After pass i, current holds Fibonacci number i + 1, so n - 1 passes reach n. Results fit
        // 64 bits up to n = 92.
        int64_t next = previous + current;
        previous = current;
        current = next;
    }
    return current;
}

// The product fits 64 bits up to x = 20.
int64_t Utility::Fac(int64_t x) {
    int64_t result = 1;
    for (int64_t i = 2; i <= x; ++i)
        result *= i;
    return result;
}

int Utility::Repeat(int id, int length) {
    if (length == 0) return 0;
    // The remainder takes the sign of id, so length is added and the remainder taken again: -7
    // with length 5 gives -2, then 3. The length should be positive.
    return (id % length + length) % length;
}

uint64_t Utility::FreshSeed() {
    if (engine::World* world = engine::World::TryCurrent()) {
        auto& random = world->GetRandom();
        // Two separate statements fix the order of the draws; within one expression the compiler
        // could choose it, and the same world seed could give another result.
        const auto high = static_cast<uint64_t>(random.Range(0, std::numeric_limits<int>::max()));
        const auto low = static_cast<uint64_t>(random.Range(0, std::numeric_limits<int>::max()));
        return high << 32 | low;
    }
    // Without a world the seed comes from the clock and is not repeatable.
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void Utility::DrawPlane(engine::Vec3 origin, engine::Vec3 normal) {
    constexpr float kSeconds = 5;
    const engine::Quat frame = engine::LookRotation(normal, engine::axis::Up);
    // Quarter turns about the frame's own x and y axes take its forward axis, the normal, to two
    // unit vectors perpendicular to it.
    const engine::Vec3 a = engine::Rotate(frame * engine::Euler(90, 0, 0), engine::axis::Forward);
    const engine::Vec3 b = engine::Rotate(frame * engine::Euler(0, 90, 0), engine::axis::Forward);
    DebugDraw::Line(origin, origin + normal, engine::Color::Red, kSeconds);
    DebugDraw::Line(origin - a, origin + a, engine::Color::Blue, kSeconds);
    DebugDraw::Line(origin - b, origin + b, engine::Color::Blue, kSeconds);
}

}  // namespace sniper
