#pragma once
// GameTestWorld: a headless world with every game module installed and every component type
// registered, driven like a player would: taps and drags go through the scripted input at the
// element's place on the screen, so a hidden or covered button does not get the click.

#include <string_view>

#include "engine/input/scripted_input.h"
#include "engine/math/types.h"
#include "tests/support/test_world.h"

namespace sniper::testing {

class GameTestWorld : public TestWorld {
public:
    explicit GameTestWorld(TestWorldOptions options = {});

    /// Loads a scene file from the content folder; false (with the errors in Log()) on failure.
    bool LoadScene(std::string_view contentPath = "scenes/start.json");

    /// Taps the centre of the named element (down, then up the next frame) and runs those
    /// frames. False when no active object has the name, it has no place on the screen, or
    /// something else lies on top of it there (the tap still happens, as a player's would).
    bool Click(std::string_view objectName);
    /// Drags the primary pointer (mouse, or a finger with `useTouch`) over `frames` frames and
    /// runs them.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames, bool useTouch = false);

    engine::ScriptedInput& Input() { return *input_; }

private:
    /// Runs frames until the scripted input has delivered everything queued.
    void RunScript();

    engine::ScriptedInput* input_ = nullptr;
};

}  // namespace sniper::testing
