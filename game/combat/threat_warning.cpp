/*
 * Show loads a countdown into _remaining and OnFrame runs it down, fading the text by a cosine of
 * _elapsed until it calls Hide. Zero in _remaining means idle, so OnFrame then returns at once.
 */
#include "game/combat/threat_warning.h"

#include <cmath>
#include <numbers>

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "engine/ui/text.h"

namespace sniper {

namespace {
constexpr float kDimAlpha = 0.35f;
}

void ThreatWarning::OnCreate() {
    Hide();
}

void ThreatWarning::Show(const std::string& warning) {
    _remaining = _showSeconds > 0 ? _showSeconds : 0;
    _elapsed = 0;
    if (engine::Text* text = _text.Get()) {
        text->SetText(_remaining > 0 ? warning : std::string());
        text->color.a = 1;
    }
}

void ThreatWarning::Hide() {
    _remaining = 0;
    if (engine::Text* text = _text.Get()) text->SetText({});
}

void ThreatWarning::OnFrame() {
    if (_remaining <= 0) return;
    const float step = engine::World::Current().GetClock().realFrameTime;
    _remaining -= step;
    _elapsed += step;
    if (_remaining <= 0) {
        Hide();
        return;
    }
    if (engine::Text* text = _text.Get(); text && _blinkPeriod > 0) {
        // With a period of 0.5 s the wave is 1 at the start (alpha 1), 0 after 0.25 s (alpha 0.35)
        // and 1 again after 0.5 s.
        const float wave = 0.5f + 0.5f * std::cos(_elapsed * 2 * std::numbers::pi_v<float> / _blinkPeriod);
        text->color.a = kDimAlpha + (1 - kDimAlpha) * wave;
    }
}

void ThreatWarning::Reflect(engine::Fields& f) {
    f("_text", _text);
    f("_showSeconds", _showSeconds);
    f("_blinkPeriod", _blinkPeriod);
}

}  // namespace sniper
