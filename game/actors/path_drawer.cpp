/*
 * After each frame, when DebugDraw has a sink, joins neighbouring children with lines. Each step
 * looks back one child, so four children give three lines and fewer than two give none.
 */
#include "game/actors/path_drawer.h"

#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "game/foundation/debug_draw.h"

namespace sniper::Actor {

void PathDrawer::DrawEditorOverlay(float seconds) const {
    const engine::Transform& transform = GetTransform();
    for (int i = 1; i < transform.ChildCount(); ++i) {
        DebugDraw::Line(transform.Child(i - 1).Position(), transform.Child(i).Position(), engine::Color::Blue,
                        seconds);
    }
}

void PathDrawer::OnAfterFrame() {
    if (DebugDraw::HasSink()) DrawEditorOverlay();
}

}  // namespace sniper::Actor
