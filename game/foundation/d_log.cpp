/*
 * Builds one coloured line from a caller's name and an optional text and writes it to the engine
 * log at information level. Each overload picks the colour text, from the caller's channel or from
 * the given colour, and GetString joins the parts.
 */
#include "game/foundation/d_log.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/log.h"

namespace sniper {

namespace {

// A truncated channel as the 32-bit integer that the hex format shows; out-of-range values
// saturate instead of being undefined.
uint32_t ChannelBits(float channel) {
    float scaled = channel * 255.0f;
    // NaN has to go first: it fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(scaled)) return 0;
    constexpr float kMax = 2147483520.0f;  // largest float below 2^31
    if (scaled >= kMax) return static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    if (scaled <= -kMax) return static_cast<uint32_t>(std::numeric_limits<int32_t>::min());
    // Going through the signed type gives negative channels their two's complement bits: -0.5
    // scales to -127.5, truncates to -127 and shows as FFFFFF81.
    return static_cast<uint32_t>(static_cast<int32_t>(scaled));
}

void Write(const std::string& line) {
    engine::Log::Write(engine::LogLevel::Info, line);
}

}  // namespace

std::string DLog::GetColor(const engine::Color& color) {
    return fmt::format("#{:02X}{:02X}{:02X}", ChannelBits(color.r), ChannelBits(color.g),
                       ChannelBits(color.b));
}

std::string DLog::TryGetColor(const DLogCaller& caller) {
    if (!caller.channel) return "#ffffff";
    return GetColor(caller.channel->debugColor);
}

std::string DLog::GetString(std::string_view text, std::string_view colorText, std::string_view caller) {
    std::string line;
    // The fixed parts take 18 characters, so 20 covers them and the line is built without growing
    // again.
    line.reserve(caller.size() + text.size() + colorText.size() + 20);
    line += "<color=";
    line += colorText;
    line += '>';
    line += caller;
    if (!text.empty()) {
        line += ": ";
        line += text;
    }
    line += "</color>";
    return line;
}

void DLog::D(const DLogCaller& caller) {
    Write(GetString({}, TryGetColor(caller), caller.name));
}

void DLog::D(const DLogCaller& caller, std::string_view text) {
    Write(GetString(text, TryGetColor(caller), caller.name));
}

void DLog::D(const DLogCaller& caller, const engine::Color& color) {
    Write(GetString({}, GetColor(color), caller.name));
}

void DLog::D(const DLogCaller& caller, std::string_view text, const engine::Color& color) {
    Write(GetString(text, GetColor(color), caller.name));
}

}  // namespace sniper
