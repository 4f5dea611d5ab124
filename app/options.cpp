#include "app/options.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

namespace sniper::app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "sniper";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "sniper";
    }
    return "sniper-data";
}

std::filesystem::path DefaultContentDir() {
    if (const char* dir = std::getenv("SNIPER_CONTENT_DIR"); dir && *dir) return dir;
#ifdef SNIPER_SOURCE_DIR
    std::filesystem::path source = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
    if (std::filesystem::is_directory(source)) return source;
#endif
    return "content";
}

ParseResult ParseOptions(int argc, char** argv) {
    Options options;
    CLI::App cli{"Sniper: a level-based sniper game", "sniper"};
    cli.add_flag("--headless", options.headless, "Run without a window (fixed frame step, no GPU)");
    cli.add_option("--frames", options.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the player's progress (default $XDG_DATA_HOME/sniper)");
    cli.add_option("--content-dir", options.contentDir, "Folder of the game's content files");
    cli.add_option("--scene", options.scene, "Scene file to start, relative to the content folder");
    cli.add_flag("--check-content", options.checkContent, "Load every content file and list every error");
    cli.add_option("--level", options.level, "Start at this level (1-based)")->check(CLI::PositiveNumber);
    cli.add_flag("--autoplay", options.autoplay, "A bot plays: taps to start, aims at weak points, fires");
    cli.add_option("--levels", options.levels, "With --autoplay: levels to play before quitting")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame as a PNG file (the frames then take the fixed 1/60 s step)");

    ParseResult result;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exitCode = 2;
        result.message = std::string("sniper: ") + error.what() + "\nRun 'sniper --help' for the options.";
        return result;
    }
    if (options.headless && !options.screenshot.empty()) {
        // Headless frames are drawn by nothing, so there would be no picture to write.
        result.exitCode = 2;
        result.message =
            "sniper: --screenshot needs the window (under Xvfb where there is no display), not --headless";
        return result;
    }
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.contentDir.empty()) options.contentDir = DefaultContentDir();
    result.options = options;
    return result;
}

}  // namespace sniper::app
