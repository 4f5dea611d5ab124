#include "game/ui/generic_ui.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "game/foundation/utility.h"

namespace sniper {

namespace {

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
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
    text->SetText(std::string(perfix) + ShortMoney(*number) + std::string(posfix));
}

void GenericUI::UpdateFillAmount(engine::Image* fill, float _procent) {
    if (fill) fill->SetFillAmount(_procent);
}

void GenericUI::SetSprite(engine::Image* image, engine::AssetRef<engine::Sprite> sprite) {
    if (image) image->sprite = std::move(sprite);
}

}  // namespace sniper
