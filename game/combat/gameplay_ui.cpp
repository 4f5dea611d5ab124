/*
 * Turns two button clicks into the sequence of a shot and fills in the overlay's texts. The scope
 * button gives way to the overlay, whose images fade in, and ScopeEnabled is raised. The shoot
 * button starts the shot clip and raises StartShot; after the clip's length EndShot hides the
 * overlay and raises Shot. Scene references are tested before use, so a layout can leave parts
 * out. The list of fades is kept between openings because it holds the colours the images have to
 * return to.
 */
#include "game/combat/gameplay_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/fields.h"
#include "game/flow/main_data.h"
#include "game/foundation/coroutine_actions.h"
#include "game/foundation/generalized_func.h"

namespace sniper {

namespace {

constexpr float kScopeFadeSpeed = 7.0f;
constexpr std::string_view kHitTextTrigger = "Show";

// std::toupper is undefined for negative values other than EOF, and a non-ASCII byte is negative
// where char is signed, hence the step through unsigned char. Lower does the same.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
void SetObjectActive(const engine::Ref<T>& component, bool active) {
    if (component) component->Owner().SetActive(active);
}

}  // namespace

void GameplayUI::OnCreate() {
    if (_scopeButton) _scopeButton->onClick.Add(*this, [this] { OnScopeButtonClicked(); });
    if (_shootButton) _shootButton->onClick.Add(*this, [this] { OnShootButtonClicked(); });
    if (_levelGoal) _levelGoal->text.clear();
    if (_levelGoalBackground) _levelGoalBackground->SetEnabled(false);
    if (_levelIndex) _levelIndex->SetEnabled(false);
    if (_textHit) _textHitAnimator = _textHit->Owner().Get<engine::Animator>();
    if (_scope) _scopeBackImage = _scope->Owner().Get<engine::Image>();
}

void GameplayUI::OnDestroyed() {
    if (_scopeButton) _scopeButton->onClick.Remove(*this);
    if (_shootButton) _shootButton->onClick.Remove(*this);
}

void GameplayUI::HideMainUI() {
    SetActive(_mainPanel, false);
}

void GameplayUI::ShowMainUI() {
    SetActive(_mainPanel, true);
}

void GameplayUI::ShowScopeButton() {
    SetObjectActive(_scopeButton, true);
}

void GameplayUI::HideScopeButton() {
    SetObjectActive(_scopeButton, false);
}

// Each pass cuts one word at the next space and puts that space back after it. "hit THE  x" is cut
// into "hit", "the", an empty word and "x", which gives "Hit The  X"; the empty word between two
// spaces takes the else branch, where there is nothing to transform.
std::string GameplayUI::CapitaliseWords(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    std::string result;
    result.reserve(lowered.size());
    size_t start = 0;
    while (true) {
        const size_t end = lowered.find(' ', start);
        std::string word = lowered.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (word.size() > 1) {
            word[0] = Upper(word[0]);
        } else {
            std::transform(word.begin(), word.end(), word.begin(), Upper);
        }
        result += word;
        if (end == std::string::npos) break;
        result += ' ';
        start = end + 1;
    }
    return result;
}

void GameplayUI::SetLevelGoal(std::string_view text) {
    if (_levelGoalBackground) _levelGoalBackground->SetEnabled(true);
    const std::string goal = _useFirstWordsUpperCase ? CapitaliseWords(text) : std::string(text);
    const MainData* data = MainData::Instance();
    // Without a MainData instance the heading falls back to level 1.
    const int levelNumber = data ? data->LevelNumber() : 1;
    if (_levelGoal) _levelGoal->text = fmt::format("<b> Level {0}</b>\n", levelNumber) + goal;
}

void GameplayUI::ShowTextHit(std::string_view text, bool IsGood) {
    if (_textHit) {
        _textHit->text = std::string(text);
        _textHit->color = IsGood ? _goodShootColor : _badShootColor;
    }
    if (_textHitAnimator) _textHitAnimator->SetTrigger(kHitTextTrigger);
}

void GameplayUI::OnScopeButtonClicked() {
    HideScopeButton();
    FadeInScopeImages();
    // Raised last, so listeners find the scope button already hidden and the fades started.
    ScopeEnabled.Raise();
}

void GameplayUI::FadeInScopeImages() {
    // The overlay's root comes back with its images: EndShot hid it, and the images may sit
    // below it rather than on it.
    SetObjectActive(_scope, true);
    for (const engine::Ref<engine::Image>& image : _imagesForScope) {
        if (!image) continue;
        auto fade =
            std::find_if(_fades.begin(), _fades.end(), [&](const ScopeFade& f) { return f.image == image; });
        if (fade == _fades.end()) {
            // The first opening records the image's colour as its target. This has to happen
            // before the image is made transparent below, or the fade would aim at alpha 0.
            fade = _fades.insert(_fades.end(), ScopeFade{image, image->color, {}});
        } else {
            // The earlier fade never ends by itself: replace it, and keep aiming at the colour it
            // had, so a reopening during a fade does not leave the overlay half transparent.
            StopRoutine(fade->routine);
        }
        // Only alpha starts from zero, so the fade changes the opacity and not the hue: an image
        // with a target alpha of 0.6 goes from 0 to 0.6.
        engine::Color transparent = fade->target;
        transparent.a = 0;
        image->color = transparent;
        image->Owner().SetActive(true);
        fade->routine = StartRoutine(GeneralizedFunc::ColorTo(image, fade->target, kScopeFadeSpeed));
    }
}

void GameplayUI::OnShootButtonClicked() {
    // Hidden before anything else, so the button cannot be clicked again while the shot's delay
    // runs.
    SetObjectActive(_shootButton, false);
    // Stays 0 when no shot clip is set; EndShot is still scheduled, so Shot follows StartShot in
    // that case too.
    float delay = 0;
    if (_shoot) {
        if (_scope) _scope->Play(_shoot->Name());
        delay = _shoot->Length();
    }
    StartShot.Raise();
    // The delayed action holds a reference instead of `this`, because the overlay can be destroyed
    // before the delay is over; the action then does nothing.
    engine::Ref<GameplayUI> self(this);
    CoroutineActions::ExecuteAction(delay, [self] {
        if (GameplayUI* ui = self.Get()) ui->EndShot();
    });
}

void GameplayUI::EndShot() {
    SetObjectActive(_scope, false);
    Shot.Raise();
}

void GameplayUI::Reflect(engine::Fields& f) {
    f("_mainPanel", _mainPanel);
    f("_scope", _scope);
    f("_shoot", _shoot);
    f("_scopeButton", _scopeButton);
    f("_shootButton", _shootButton);
    f("_levelGoalBackground", _levelGoalBackground);
    f("_levelGoal", _levelGoal);
    f("_levelIndex", _levelIndex);
    f("_imagesForScope", _imagesForScope);
    f("_textHit", _textHit);
    f("_goodShootColor", _goodShootColor);
    f("_badShootColor", _badShootColor);
    f("_useFirstWordsUpperCase", _useFirstWordsUpperCase);
}

}  // namespace sniper
