#pragma once
// ReplayRecorder: writes the run into a replay file as it goes. It sees the input through the
// Input module's tap and, after every frame, writes that frame's lines (a changed screen, a
// frame time other than the fixed step, the events, every N-th frame a state check) and flushes
// them; the levels the run loaded follow at the end. The file is written as FILE.part and renamed to FILE
// when the world ends normally, with the end line that marks it whole; a run that crashes leaves only the
// .part file, which no replay takes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "engine/input/input_event.h"
#include "engine/loop/world.h"
#include "engine/loop/world_module.h"

namespace sniper::app {

class ReplayRecorder : public engine::WorldModule {
public:
    /// Starts recording into `file` from the world's next frame: the header takes the world's
    /// seed, frame step, screen and stored preferences now, with `scene`. Null, with `problem`
    /// set, when the file cannot be written.
    static ReplayRecorder* Start(engine::World& world, const std::filesystem::path& file,
                                 const std::string& scene, int checkEvery, std::string& problem);

    ReplayRecorder(const std::filesystem::path& file, double fixedStep, int checkEvery);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void OnFrameEnd(engine::World& world) override;
    /// Stops recording and removes the file: the run never started.
    void Abandon();

private:
    void Tap(std::span<const engine::InputEvent> events);
    void Write(const std::string& text);

    std::filesystem::path file_;
    std::filesystem::path contentDir_;
    std::filesystem::path part_;
    std::ofstream out_;
    double fixedStep_;
    int checkEvery_;
    bool writeFailed_ = false;
    bool abandoned_ = false;

    int64_t frame_ = 0;
    engine::Screen screen_;
    std::vector<engine::InputEvent> frameEvents_;
    bool screenChanged_ = false;
    /// The state after the last frame, kept for the end line: the world clears its scene
    /// before its modules go.
    StateDigest last_;
    /// By level number, noted in the frame they were first seen loaded.
    std::map<int, PlayedLevel> levels_;
};

}  // namespace sniper::app
