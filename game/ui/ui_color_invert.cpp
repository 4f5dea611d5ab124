/*
 * Runs a blink as two chained per-frame actions: StartBlink raises the whiteness to 1, a short
 * hold follows, and StartFall lowers it to 0. OnFrame starts a blink once `time` is due,
 * OnPointerDown on a press; both set the next due time first. Each step goes through Write, which
 * keeps value, oldValue and the material in agreement.
 */
#include "game/ui/ui_color_invert.h"

#include "engine/core/fields.h"
#include "engine/loop/world.h"
#include "engine/math/random.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper {

namespace {

double Now() {
    return engine::World::Current().GetClock().gameTime;
}

float FrameStep(float speed) {
    return engine::World::Current().GetClock().frameTime * speed;
}

}  // namespace

void UIColorInvert::OnCreate() {
    engine::Image* target = image.Get();
    if (target) {
        // A copy of its own, so that the flash does not whiten every image sharing the material.
        material = target->material ? target->material->Clone() : std::make_shared<engine::Material>("ui");
        target->material = engine::AssetRef<engine::Material>(material);
    }
    // The material's own whiteness replaces what the field held; with oldValue equal to it,
    // OnFrame writes nothing until the value changes.
    value = material ? material->GetFloat(kOverrideWhite, 0.0f) : 0.0f;
    oldValue = value;
    if (isSelfAnimated) ScheduleNext();
}

void UIColorInvert::OnFrame() {
    if (!isSelfAnimated) {
        if (value != oldValue) Write(value);
        return;
    }
    if (time <= Now()) {
        ScheduleNext();
        StartBlink();
    }
}

void UIColorInvert::OnPointerDown(const engine::PointerEvent&) {
    if (!isClickable) return;
    // Counts the random pause anew from the press, so a self-started blink does not follow on an
    // old due time.
    ScheduleNext();
    StartBlink();
}

void UIColorInvert::ScheduleNext() {
    time = Now() + engine::World::Current().GetRandom().Range(randomDelay.x, randomDelay.y);
}

void UIColorInvert::StartBlink() {
    engine::Ref<UIColorInvert> self(this);
    // Both lambdas hold the same flag, so clearing it in the action ends the condition; a plain
    // bool would be copied into each.
    auto rising = std::make_shared<bool>(true);
    CoroutineActions::DoActionUntilConditionIsTrue(
        kBlinkActionId, [self, rising] { return *rising && self; },
        [self, rising] {
            UIColorInvert* widget = self.Get();
            if (!widget) return;
            const float next = widget->value + FrameStep(widget->blinkSpeed);
            if (next < 1.0f) {
                widget->Write(next);
                return;
            }
            // Cuts off the overshoot: from 0.9 a step of 0.2 gives 1.1, written as 1.
            widget->Write(1.0f);
            *rising = false;
            CoroutineActions::ExecuteAction(kWhiteHold, [self] {
                if (UIColorInvert* held = self.Get()) held->StartFall();
            });
        });
}

void UIColorInvert::StartFall() {
    engine::Ref<UIColorInvert> self(this);
    auto falling = std::make_shared<bool>(true);
    CoroutineActions::DoActionUntilConditionIsTrue(
        kBlinkActionId, [self, falling] { return *falling && self; },
        [self, falling] {
            UIColorInvert* widget = self.Get();
            if (!widget) return;
            const float next = widget->value - FrameStep(widget->blinkSpeed);
            if (next > 0.0f) {
                widget->Write(next);
                return;
            }
            widget->Write(0.0f);
            *falling = false;
        });
}

void UIColorInvert::Write(float whiteness) {
    value = whiteness;
    // Marks the value as already written, so OnFrame does not take a blink's step for a change
    // from outside.
    oldValue = whiteness;
    if (material) material->SetFloat(kOverrideWhite, whiteness);
}

void UIColorInvert::Reflect(engine::Fields& f) {
    f("image", image);
    f("value", value);
    f("isSelfAnimated", isSelfAnimated);
    f("randomDelay", randomDelay);
    f("blinkSpeed", blinkSpeed);
    f("isClickable", isClickable);
}

}  // namespace sniper
