/*
 * Passes animation switches, texts, fill amounts and sprites on to UI components, skipping null
 * targets. The longest path is the formatted text: the string is parsed strictly into a number,
 * which is then written in the short money format between two given strings. Nothing is returned,
 * so a caller is not told when the input was rejected.
 */
#include "game/ui/generic_ui.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "game/foundation/utility.h"

namespace sniper {

namespace {

/// The digits of `integer` without its group separators, when it is grouped the way the short
/// format writes it: one to three digits, then groups of exactly three after each ",".
std::optional<std::string> Ungrouped(std::string_view integer) {
    std::string digits;
    size_t group = 0;
    bool grouped = false;
    for (char c : integer) {
        if (c == ',') {
            // The first group may have one to three digits, later ones exactly three: ",500" and
            // "1234,567" fail here.
            if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        // Characters are not checked for being digits; std::from_chars rejects the wrong ones
        // later.
        digits += c;
        ++group;
    }
    // The last group has no comma after it, so it is checked here: "1,500" passes, "12,34" does
    // not.
    if (grouped && group != 3) return std::nullopt;
    return digits;
}

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::string plain(text);
    if (const size_t comma = text.find(','); comma != std::string_view::npos) {
        // Grouped amounts ("1,500", "-5,000") are what this game's texts hold.
        const bool negative = text.front() == '-';
        const size_t integerBegin = negative ? 1 : 0;
        // Without a point, find gives npos, and the minimum turns that into the text's length.
        const size_t integerEnd = std::min(text.find('.'), text.size());
        // Commas are allowed only before the point, so "1.5,0" is no number.
        if (comma > integerEnd) return std::nullopt;
        std::optional<std::string> digits = Ungrouped(text.substr(integerBegin, integerEnd - integerBegin));
        if (!digits) return std::nullopt;
        // "-5,000.5" is put together again as "-", "5000" and ".5".
        plain = (negative ? "-" : "") + *digits + std::string(text.substr(integerEnd));
    }
    double value = 0;
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole text has to be used up: "12abc" parses as 12 but stops early and is rejected.
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

}  // namespace

void GenericUI::PlayAnim(engine::Animator* animator, std::string_view animName, bool _value) {
    if (animator) animator->SetBool(animName, _value);
}

void GenericUI::NameToggle(engine::Animator* animator, std::string_view name) {
    if (animator) animator->SetBool(name, !animator->GetBool(name));
}

void GenericUI::TriggerAnim(engine::Animator* animator, std::string_view animName) {
    if (animator) animator->SetTrigger(animName);
}

void GenericUI::ChangeText(engine::Text* text, std::string_view value) {
    if (text) text->SetText(std::string(value));
}

std::string GenericUI::ShortMoney(double value) {
    return Utility::FormatK(value, "N0", 1000, 1000, false, true).value_or(std::string());
}

void GenericUI::ChangeTextFormat(engine::Text* text, std::string_view value, std::string_view additional) {
    ChangeTextFormat(text, value, {}, additional);
}

void GenericUI::ChangeTextFormat(engine::Text* text, std::string_view value, std::string_view perfix,
                                 std::string_view posfix) {
    if (!text) return;
    std::optional<double> number = ParseNumber(value);
    if (!number) return;
    // A number beyond the short format's range gives an empty middle part, leaving just `perfix`
    // and `posfix`.
    text->SetText(std::string(perfix) + ShortMoney(*number) + std::string(posfix));
}

void GenericUI::UpdateFillAmount(engine::Image* fill, float _procent) {
    // Passed on unscaled, so 75 percent has to arrive as 0.75.
    if (fill) fill->SetFillAmount(_procent);
}

void GenericUI::SetSprite(engine::Image* image, engine::AssetRef<engine::Sprite> sprite) {
    if (image) image->sprite = std::move(sprite);
}

}  // namespace sniper
