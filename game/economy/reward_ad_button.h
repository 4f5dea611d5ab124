#pragma once
// RewardAdButton: keeps a button that pays through a rewarded ad (the reward panel's x3) in step
// with the ad gateway. While no ad is ready the button shows its "not ready" look and cannot be
// pressed, so a tap never asks for an ad that cannot come; once a provider reports a loaded ad the
// "ready" look makes it clickable. The looks are the ButtonOutlook on the same object.

#include <cstdint>

#include "engine/core/behaviour.h"

namespace sniper {

class RewardAdButton : public engine::Behaviour {
public:
    static constexpr int32_t kReadyOutlook = 0;
    static constexpr int32_t kNotReadyOutlook = 1;

    /// Asked every frame: a provider's ad can finish loading while the panel is open.
    void OnFrame() override;
};

}  // namespace sniper
