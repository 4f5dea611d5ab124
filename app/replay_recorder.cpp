/*
 * Turns a live run into replay lines in three stages: a header before the first frame, one batch
 * per frame, and a trailer from the destructor. The input tap only stores the frame's events and
 * notes a changed screen; the frame-end hook formats them under the current frame number, then
 * clears them. All output passes through one write function whose failure flag is sticky, and that
 * flag later decides whether the file gets its final name.
 */
#include "app/replay_recorder.h"

#include <cstdio>
#include <system_error>

#include "app/replay_state.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"

namespace sniper::app {

ReplayRecorder* ReplayRecorder::Start(engine::World& world, const std::filesystem::path& file,
                                      const std::string& scene, int checkEvery, std::string& problem) {
    const engine::WorldOptions& options = world.Options();
    ReplayFile header;
    header.seed = options.seed;
    header.scene = scene;
    header.step = options.fixedFrameSeconds;
    engine::Input& input = engine::Input::Get();
    header.mousePresent = input.MousePresent();
    header.touchSupported = input.TouchSupported();
    header.screen = world.GetScreen();
    header.checkEvery = checkEvery;
    header.prefs = SnapshotPrefs(engine::Preferences());

    auto& recorder = world.AddModule<ReplayRecorder>(file, options.fixedFrameSeconds, checkEvery);
    recorder.contentDir_ = options.contentDir;
    // The baseline the tap compares against; the header already holds this screen, so a screen
    // line appears only after a change.
    recorder.screen_ = header.screen;
    recorder.Write(FormatReplayHeader(header));
    // Covers both a failed open in the constructor and a failed header write. The module stays in
    // the world, so the abandoned flag keeps its destructor from adding a trailer or renaming.
    if (recorder.writeFailed_) {
        recorder.abandoned_ = true;
        problem = "cannot write " + recorder.part_.string();
        return nullptr;
    }
    input.SetEventTap([&recorder](std::span<const engine::InputEvent> events) { recorder.Tap(events); });
    return &recorder;
}

ReplayRecorder::ReplayRecorder(const std::filesystem::path& file, double fixedStep, int checkEvery)
    : file_(file), fixedStep_(fixedStep), checkEvery_(checkEvery) {
    part_ = file_;
    // Appends to the name itself, so "run.txt" becomes "run.txt.part" in the same folder.
    part_ += ".part";
    out_.open(part_, std::ios::binary | std::ios::trunc);
    writeFailed_ = !out_;
}

ReplayRecorder::~ReplayRecorder() {
    if (abandoned_) return;
    std::string trailer;
    for (const auto& [number, level] : levels_)
        trailer += FormatLevelLine(level);
    // The frame number was already moved on after the last frame, so here it is the count of
    // frames run.
    Write(trailer + FormatEndLine(frame_, last_));
    // Closed before the check below, because closing can still fail, and that must block the
    // rename.
    out_.close();
    std::error_code error;
    if (!out_ || writeFailed_) {
        // Left as the .part file: what reached the disk is no whole recording.
        std::fprintf(stderr, "sniper: cannot write the replay file %s\n", part_.string().c_str());
        return;
    }
    std::filesystem::rename(part_, file_, error);
    if (error) {
        std::fprintf(stderr, "sniper: cannot rename %s to %s: %s\n", part_.string().c_str(),
                     file_.string().c_str(), error.message().c_str());
        return;
    }
    std::printf("state hash=%s\n", HexHash(last_.Combined()).c_str());
    std::fflush(stdout);
}

void ReplayRecorder::Tap(std::span<const engine::InputEvent> events) {
    // Copied because the span only views the caller's events, and they are formatted later, at the
    // frame's end.
    frameEvents_.assign(events.begin(), events.end());
    // The screen as this frame's input sees it (a window resizes between frames).
    if (engine::World* world = engine::World::TryCurrent()) {
        const engine::Screen& now = world->GetScreen();
        screenChanged_ = now.width != screen_.width || now.height != screen_.height ||
                         now.dpi != screen_.dpi || now.safeArea != screen_.safeArea;
        if (screenChanged_) screen_ = now;
    }
}

void ReplayRecorder::OnFrameEnd(engine::World& world) {
    std::string lines;
    if (screenChanged_) lines += FormatScreenLine(frame_, screen_);
    const float seconds = world.GetClock().realFrameTime;
    // The clock's value is a float, so the step is narrowed too: 0.1 as a double differs from
    // 0.1f, and would otherwise yield a line per frame.
    if (seconds != static_cast<float>(fixedStep_)) lines += FormatFrameSecondsLine(frame_, seconds);
    for (const engine::InputEvent& event : frameEvents_)
        lines += FormatEventLine(frame_, event);
    last_ = DigestOf(world);
    for (const LevelEntry& entry : LevelDatabase(world)) {
        // The lookup comes first so that a level's file is read and hashed once, not on each
        // frame.
        if (entry.loaded && !levels_.contains(entry.number))
            levels_.emplace(entry.number, PlayedLevelOf(entry, contentDir_));
    }
    // With checkEvery 60 the checks fall on frames 59 and 119; zero or less turns them off.
    if (checkEvery_ > 0 && (frame_ + 1) % checkEvery_ == 0) lines += FormatCheckLine(frame_, last_);
    frameEvents_.clear();
    screenChanged_ = false;
    ++frame_;
    // Each frame reaches the disk whole, so a crash leaves complete lines (and no end line).
    Write(lines);
}

void ReplayRecorder::Abandon() {
    out_.close();
    abandoned_ = true;
    std::error_code error;
    std::filesystem::remove(part_, error);
}

void ReplayRecorder::Write(const std::string& text) {
    // After one failure nothing more is written, so no later lines can follow a gap.
    if (writeFailed_ || abandoned_ || text.empty()) return;
    out_ << text;
    out_.flush();
    if (!out_) writeFailed_ = true;
}

}  // namespace sniper::app
