#pragma once
// TestWorld: a headless world for tests — fixed frame step, a seed, a capture log and a
// temporary data folder that is removed afterwards.

#include <filesystem>
#include <memory>

#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace sniper::testing {

struct TestWorldOptions {
    uint64_t seed = 12345;
    double frameSeconds = 1.0 / 60.0;
    /// Keep an existing data folder (a restart of the game in the same folder).
    std::filesystem::path dataDir;
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& World() { return *world_; }
    engine::Scene& Scene() { return world_->GetScene(); }
    engine::Clock& Clock() { return world_->GetClock(); }
    engine::CaptureSink& Log() { return *log_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    /// Runs n frames of the fixed step.
    void Frames(int n) { world_->RunFrames(n); }
    /// Runs fixed frames until s seconds of real time have passed.
    void Seconds(double s) { world_->RunSeconds(s); }

    /// Ends this world (the game "process" stops) and keeps the data folder for a new one.
    std::filesystem::path Shutdown();

private:
    std::shared_ptr<engine::CaptureSink> log_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<engine::World> world_;
};

/// A fresh, empty temporary folder removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The repository's content folder.
std::filesystem::path ContentDir();

}  // namespace sniper::testing
