/*
 * Sets up a world with a log capture and a data folder, and takes them down in reverse: world
 * first, then sink, then the folder if it is owned.
 */
#include "tests/support/test_world.h"

#include <cstdlib>
#include <string>

namespace sniper::testing {

namespace {
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sniper-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the pattern must be a mutable string.
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path ContentDir() {
    // The environment variable wins over the compiled-in source folder; without either, the path
    // is relative to the working directory.
    if (const char* dir = std::getenv("SNIPER_CONTENT_DIR")) return dir;
#ifdef SNIPER_SOURCE_DIR
    return std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

TempDir::TempDir() : path_(MakeTempDir()) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestWorld::TestWorld(TestWorldOptions options) : log_(std::make_shared<engine::CaptureSink>()) {
    // Added before the world is built, so messages from its construction are captured too.
    engine::Log::AddSink(log_);
    if (options.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options.dataDir;
    }
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.headless = true;
    worldOptions.fixedFrameSeconds = options.frameSeconds;
    worldOptions.dataDir = dataDir_;
    worldOptions.contentDir = ContentDir();
    world_ = std::make_unique<engine::World>(worldOptions);
}

std::filesystem::path TestWorld::Shutdown() {
    world_.reset();
    // Giving up ownership makes the destructor leave the folder, so removing it falls to the
    // caller.
    ownsDataDir_ = false;
    return dataDir_;
}

TestWorld::~TestWorld() {
    world_.reset();
    engine::Log::RemoveSink(log_);
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

}  // namespace sniper::testing
