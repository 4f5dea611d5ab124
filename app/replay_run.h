#pragma once
// Playing a replay file back: the recorded seed, scene, screen and stored preferences (in a data
// folder of its own, so the player's progress is never touched) and the recorded input at its
// frames, with the state checked at every recorded check and at the end.

#include <filesystem>
#include <functional>

#include "app/options.h"
#include "app/replay_file.h"
#include "engine/loop/world.h"

namespace sniper::app {

class ReplayPlayback {
public:
    ReplayPlayback() = default;
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    /// Reads `options.replay`. False, with the message on stderr, for a file it refuses (the
    /// line and why).
    bool Open(const Options& options);
    const ReplayFile& File() const { return file_; }
    /// The world the recording ran in: its seed and frame step, and this replay's data folder.
    /// Declare the world after this object, so that it goes first.
    engine::WorldOptions WorldOptionsFor(const Options& options, bool headless) const;
    /// Puts the recorded screen, stored preferences and input into the world, loads the
    /// recorded scene and checks its level database against the levels the recording played.
    /// 0 when the replay can play; 2, with a message, when it was made against other levels;
    /// 1 when the scene cannot start.
    int Start(const Options& options, engine::World& world);
    /// Runs every recorded frame through `runFrame(seconds)` (false: the run was stopped there)
    /// and prints "state hash=<hex>". 0 when the run ends in the recorded state; 1, naming the
    /// first frame where it parts, when it does not or when it was stopped.
    int Play(engine::World& world, const std::function<bool(double)>& runFrame);

private:
    ReplayFile file_;
    std::filesystem::path dataDir_;
};

/// Plays `options.replay` back headless (a window run plays it through ReplayPlayback too). 0 when the run
/// ends in the recorded state, 1 when it parts from it, 2 for a file that cannot be played.
int RunReplay(const Options& options);

}  // namespace sniper::app
