/*
 * Ties a driver to the UiRect on its own object, through a Ref that is tested again before the
 * driver leaves.
 */
#include "engine/ui/ui_layout_driver.h"

#include "engine/core/scene_object.h"

namespace engine {

void UiLayoutDriver::OnCreate() {
    UiRect* rect = Owner().Get<UiRect>();
    if (!rect) rect = &Owner().Add<UiRect>();
    rect->AddDriver(*this);
    rect_ = rect;
}

void UiLayoutDriver::OnDestroyed() {
    if (UiRect* rect = rect_.Get()) rect->RemoveDriver(*this);
    rect_ = nullptr;
}

}  // namespace engine
