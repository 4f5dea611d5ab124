#pragma once
// UIColorInvert: flashes an image to white and back through its material's "_OverrideWhite"
// parameter, on its own at random intervals or when the image is pressed. Without self-animation
// the whiteness is driven from outside (an animation writes `value`) and copied to the material
// when it changes.
//
// Every widget's blink runs as the shared per-frame action with id 1: a blink started in a later
// frame stops whichever id-1 action still runs, leaving that widget part-way white.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_down_receiver.h"

namespace sniper {

class UIColorInvert : public engine::Behaviour, public engine::PointerDownReceiver {
public:
    static constexpr std::string_view kOverrideWhite = "_OverrideWhite";
    /// Id of the blink among the id-tagged per-frame actions.
    static constexpr int32_t kBlinkActionId = 1;
    /// Seconds of game time the image stays fully white.
    static constexpr float kWhiteHold = 0.02f;

    engine::Ref<engine::Image> image;
    /// This widget's own copy of the image's material, made at creation.
    std::shared_ptr<engine::Material> material;
    /// Whiteness 0 … 1.
    float value = 0;
    bool isSelfAnimated = false;
    /// Range (min, max) of the random pause between blinks, seconds.
    engine::Vec2 randomDelay{0, 0};
    /// Whiteness gained or lost per second of game time.
    float blinkSpeed = 0;
    /// The value last written to the material.
    float oldValue = 0;
    /// Game-clock time at which the next self-started blink is due.
    double time = 0;
    bool isClickable = false;

    void OnPointerDown(const engine::PointerEvent& eventData) override;

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::Fields& f) override;

private:
    void ScheduleNext();
    void StartBlink();
    void StartFall();
    void Write(float whiteness);
};

}  // namespace sniper
