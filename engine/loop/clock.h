#pragma once
// Game and real time of the running world. The frame loop writes these fields; game code reads
// them and may set `timeScale`, `physicsStep` and `targetFrameRate`.

#include <cstdint>

namespace engine {

struct Clock {
    /// Seconds of game time since the world started (scaled by timeScale).
    double gameTime = 0;
    /// Seconds of real time since the world started.
    double realTime = 0;
    /// Game seconds of this frame; inside a physics step, the step length.
    float frameTime = 0;
    /// Real seconds of this frame, capped at maxFrameTime.
    float realFrameTime = 0;
    /// Game seconds of one physics step (the game shortens it in slow motion).
    float physicsStep = 0.02f;
    /// Factor from real to game time; 0 stops game time.
    float timeScale = 1;
    /// Frames completed since start.
    int64_t frameNumber = 0;
    /// Physics steps run since start.
    int64_t physicsStepNumber = 0;
    /// Longest real frame time that is passed on to the game (a stall does not jump the game).
    float maxFrameTime = 1.0f / 3.0f;
    /// Frames per second the window tries to keep; -1 means as fast as the display allows.
    int targetFrameRate = -1;
    /// True while physics steps run (frameTime is the step length then).
    bool inPhysicsStep = false;
    /// True while a frame runs; work started between frames belongs to the next frame.
    bool inFrame = false;

    /// Shortest physics step the loop accepts, so a zero step cannot stall a frame.
    static constexpr float kMinPhysicsStep = 1e-4f;
};

}  // namespace engine
