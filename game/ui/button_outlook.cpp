/*
 * Switches a button between prepared looks by index. Creation applies the default look and
 * SetOutlook makes the later switches. Before the first look is applied, the button is found and
 * its active descendants are recorded; each look then hides that same list and shows its own
 * objects. Text changes go to the look applied last.
 */
#include "game/ui/button_outlook.h"

#include <algorithm>
#include <string>

#include "engine/core/fields.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"

namespace sniper {

namespace {

void CollectActiveDescendants(const engine::SceneObject& object,
                              std::vector<engine::Ref<engine::SceneObject>>& found) {
    for (const auto& child : object.Children()) {
        // Skipping an inactive child skips its whole subtree too, so none of it enters the list
        // that SetOutlook hides.
        if (!child->IsActiveInScene()) continue;
        found.emplace_back(child.get());
        CollectActiveDescendants(*child, found);
    }
}

}  // namespace

void ButtonOutlook::Outlook::Reflect(engine::Fields& f) {
    f("isInteractable", isInteractable);
    f("sprite", sprite);
    f("color", color);
    f("gosToActivate", gosToActivate);
    f("texts", texts);
}

void ButtonOutlook::OnCreate() {
    if (!CheckInitialization()) return;
    currentOutlookId = ClampId(defaultOutlookId);
    // Forced because currentOutlookId already holds this index, and an unforced call would return
    // before applying anything.
    SetOutlook(defaultOutlookId, true);
}

bool ButtonOutlook::CheckInitialization() {
    if (isCheckedOutlookInitialization) return true;
    if (outlooks.empty()) {
        engine::Log::Error("Outlooks not initialized");
        return false;
    }
    isCheckedOutlookInitialization = true;
    return true;
}

int32_t ButtonOutlook::ClampId(int32_t id) const {
    // With three looks, -1 becomes 0 and 7 becomes 2. An empty list would put the upper bound at
    // -1, below the lower one, which std::clamp does not allow, so callers run CheckInitialization
    // first.
    return std::clamp(id, 0, static_cast<int32_t>(outlooks.size()) - 1);
}

bool ButtonOutlook::AttachButton() {
    if (isButtonAttached) return true;
    button = Get<engine::Button>();
    if (!button) {
        engine::Log::Error("Button not attached for ButtonOutlook " + Owner().Name());
        return false;
    }
    // Recorded once, before a look hides anything; a later recording would miss the children
    // hidden by then.
    childObjects.clear();
    CollectActiveDescendants(Owner(), childObjects);
    isButtonAttached = true;
    return true;
}

void ButtonOutlook::SetOutlook(int32_t id, bool forced) {
    if (!CheckInitialization()) return;
    id = ClampId(id);
    if (!forced && id == currentOutlookId) return;
    if (!AttachButton()) return;

    const Outlook& look = outlooks[static_cast<size_t>(id)];
    // Set only once the button is found, so a failed attach leaves CurrentOutlook as it was.
    appliedOutlook_ = id;
    currentOutlookId = id;
    engine::Button& target = *button;
    target.SetInteractable(look.isInteractable);
    engine::Image* image = target.TargetImage();
    if (!image) image = Get<engine::Image>();
    if (image) {
        image->sprite = look.sprite;
        image->color = look.color;
    }
    // Hiding comes first, so an object that is both recorded and listed by the look ends up
    // active.
    for (const auto& child : childObjects) {
        if (engine::SceneObject* object = child.Get()) object->SetActive(false);
    }
    for (const auto& shown : look.gosToActivate) {
        if (engine::SceneObject* object = shown.Get()) object->SetActive(true);
    }
}

const ButtonOutlook::Outlook* ButtonOutlook::CurrentOutlook() const {
    // Tests appliedOutlook_ because currentOutlookId holds a valid-looking index even before a
    // look is applied.
    if (appliedOutlook_ < 0 || appliedOutlook_ >= static_cast<int32_t>(outlooks.size())) return nullptr;
    return &outlooks[static_cast<size_t>(appliedOutlook_)];
}

void ButtonOutlook::ChangeCurrentOutlookText(int32_t textId, std::string_view text) {
    const Outlook* look = CurrentOutlook();
    if (!look || textId < 0 || textId >= static_cast<int32_t>(look->texts.size())) return;
    if (engine::Text* target = look->texts[static_cast<size_t>(textId)].Get())
        target->SetText(std::string(text));
}

void ButtonOutlook::Reflect(engine::Fields& f) {
    f("outlooks", outlooks);
    f("defaultOutlookId", defaultOutlookId);
    f("button", button);
}

}  // namespace sniper
