#pragma once
// DragReceiver: a component that is told when a pointer that went down on its element moves
// further than the drag threshold, while it keeps moving, and when it is released.

#include "engine/ui/pointer_event.h"

namespace engine {

class DragReceiver {
public:
    virtual ~DragReceiver() = default;
    virtual void OnBeginDrag(const PointerEvent& event) { (void)event; }
    /// Every frame in which the dragging pointer moved.
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) { (void)event; }
};

}  // namespace engine
