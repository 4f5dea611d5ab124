#pragma once
// PathDrawer: a designer aid that outlines a path by the positions of its own children. It draws
// only when the editor asks for its overlays, never during play.

#include "engine/core/behaviour.h"

namespace sniper::Actor {

class PathDrawer : public engine::Behaviour {
public:
    /// Draws blue developer lines between consecutive children; `seconds` of real time on screen.
    void DrawEditorOverlay(float seconds = 0) const;
};

}  // namespace sniper::Actor
