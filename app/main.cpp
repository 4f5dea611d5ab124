// The sniper executable: the game in a window, or headless for tests, tools and the bot.

#include <cstdio>
#include <filesystem>

#include "app/autoplay_run.h"
#include "app/balance_run.h"
#include "app/content_check_command.h"
#include "app/headless_run.h"
#include "app/options.h"
#include "app/window_run.h"
#include "engine/log/log.h"

int main(int argc, char** argv) {
    using namespace sniper::app;
    ParseResult parsed = ParseOptions(argc, argv);
    // A request for help also ends here: it has exit code 0, so its text goes to stdout, while a
    // refused command line goes to stderr.
    if (!parsed.options) {
        std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    Options options = *parsed.options;
    if (!std::filesystem::is_directory(options.contentDir)) {
        std::fprintf(stderr,
                     "sniper: content folder not found: %s (set --content-dir or SNIPER_CONTENT_DIR)\n",
                     options.contentDir.string().c_str());
        return 1;
    }
    // The sink is added before any kind of run starts, so messages from loading reach the
    // terminal.
    auto terminal = std::make_shared<engine::TerminalSink>(options.headless ? engine::LogLevel::Warning
                                                                            : engine::LogLevel::Info);
    engine::Log::AddSink(terminal);

    // The order decides which run wins. Content checks and balance runs go first, whether or not
    // --headless is given; --autoplay without --headless falls through to RunWindow.
    if (options.checkContent) return RunContentCheck(options);
    if (options.balance) return RunBalance(options);
    if (options.headless && options.autoplay) return RunAutoplay(options);
    if (!options.headless) return RunWindow(options);
    return RunHeadless(options);
}
