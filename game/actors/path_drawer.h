#pragma once
// PathDrawer: a designer aid that outlines a path by the positions of its own children. In play it
// draws every frame; the lines show only while a debug view listens to DebugDraw.

#include "engine/core/behaviour.h"

namespace sniper::Actor {

class PathDrawer : public engine::Behaviour {
public:
    /// Draws blue developer lines between consecutive children; `seconds` of real time on screen.
    void DrawEditorOverlay(float seconds = 0) const;

    void OnAfterFrame() override;
};

}  // namespace sniper::Actor
