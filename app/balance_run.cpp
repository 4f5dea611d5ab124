/*
 * Plays the levels of the start scene's database with a bot and turns the results into a win-rate
 * table, which is printed and, on request, written to disk beside a chart. RunBalance counts the
 * levels and hands them one by one to PlayLevel, which calls PlayGame for each seed and gathers
 * the outcomes that Summarize condenses. The games run one after another in one process and reach
 * the current level and the input through global accessors, so each builds its world before it
 * adds an input source and loads the scene.
 */
#include "app/balance_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/human_skill.h"
#include "app/balance_plot.h"
#include "app/balance_report.h"
#include "app/game_start.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/combat/level_balance.h"
#include "game/combat/rifle_level.h"
#include "game/flow/editor_database.h"
#include "game/flow/level.h"
#include "game/setup/game_world.h"

namespace sniper::app {

namespace {

/// A world of its own for one game: progress kept in memory, so that no game sees another's.
std::unique_ptr<engine::World> FreshWorld(const Options& options) {
    engine::WorldOptions worldOptions = WorldOptionsFor(options, true);
    // WorldOptionsFor has just copied the player's data folder in; clearing it here keeps test
    // games away from the stored progress.
    worldOptions.dataDir.clear();
    return CreateGameWorld(worldOptions);
}

/// Levels in the start scene's database; -1 when the scene cannot start.
int CountLevels(const Options& options) {
    auto world = FreshWorld(options);
    if (!LoadStartScene(options, *world)) return -1;
    // The database is looked up after the scene has loaded, which is why a whole world is built
    // just to count. A scene without a database counts as 0 levels, not as a failure.
    const EditorDatabase* database = EditorDatabase::Instance();
    return database ? static_cast<int>(database->levelDatas.size()) : 0;
}

// Falls back to searching the scene when the current level is absent or of another kind. PlayGame
// checks the result for null and uses it only while its world is alive.
RifleLevel* PlayedLevel(engine::World& world) {
    if (auto* level = dynamic_cast<RifleLevel*>(Level::Instance())) return level;
    return world.GetScene().FindFirst<RifleLevel>();
}

struct PlayedGame {
    BalanceGame game;
    std::optional<WinRateRange> range;
};

// Plays one level once. The level number travels in a copy of the options, because LoadStartScene
// reads it from there and stores it as the level counter.
PlayedGame PlayGame(const Options& options, int level, uint64_t seed, autoplay::Skill skill) {
    Options run = options;
    run.level = level;
    run.seed = seed;
    auto world = FreshWorld(run);
    auto& input = engine::Input::Get().AddSource<engine::ScriptedInput>();
    PlayedGame played;
    // Set before the load so that both early returns below carry a reason.
    played.game.lossReason = "the scene did not start";
    if (!LoadStartScene(run, *world)) return played;
    // The seed reaches the world through `run.seed` and the bot's hand here, so one number selects
    // both.
    autoplay::AutoplayBot bot(input, {}, autoplay::MakeHand(skill, seed));
    const std::vector<autoplay::LevelStats> stats =
        autoplay::PlayLevels(*world, bot, 1, kAutoplayLevelCapSeconds);
    if (stats.empty()) return played;
    // Assigning the whole struct also drops the provisional reason set above; a won game must not
    // keep it.
    played.game = {
        .outcome = stats.front().outcome, .shots = stats.front().shots, .seconds = stats.front().seconds};
    // The bot stops as the end panel opens: the level is still there to ask why it was lost.
    const RifleLevel* rifleLevel = PlayedLevel(*world);
    if (played.game.outcome == autoplay::Outcome::Timeout) {
        played.game.lossReason = "timeout";
    } else if (played.game.outcome == autoplay::Outcome::Lost) {
        played.game.lossReason =
            rifleLevel && !rifleLevel->LossReason().empty() ? rifleLevel->LossReason() : "lost";
    }
    if (rifleLevel) {
        // A level without a LevelBalance, or without an entry for this skill, leaves the range
        // empty.
        if (const auto* balance = rifleLevel->Owner().Get<LevelBalance>()) {
            if (auto range = balance->RangeFor(autoplay::SkillName(skill)))
                played.range = WinRateRange{.min = range->min, .max = range->max};
        }
    }
    return played;
}

BalanceLevel PlayLevel(const Options& options, int level, autoplay::Skill skill) {
    BalanceLevel result{.level = level};
    for (int seed = 1; seed <= options.seeds; ++seed) {
        PlayedGame played = PlayGame(options, level, static_cast<uint64_t>(seed), skill);
        // A game that did not start has no range, so it must not overwrite one found with another
        // seed.
        if (played.range) result.range = played.range;
        // At perfect skill the seed 1 game doubles as the check that the level can be won. It is
        // read before the game is moved into the list.
        if (seed == 1 && skill == autoplay::Skill::Perfect)
            result.perfectWins = played.game.outcome == autoplay::Outcome::Won;
        result.games.push_back(std::move(played.game));
    }
    // Other skills need one extra game for that check, and it stays out of `games` so that it does
    // not count towards the win rate. With 20 seeds, novice plays 21 games per level and perfect
    // plays 20.
    if (skill != autoplay::Skill::Perfect) {
        PlayedGame perfect = PlayGame(options, level, 1, autoplay::Skill::Perfect);
        result.perfectWins = perfect.game.outcome == autoplay::Outcome::Won;
    }
    return result;
}

bool WriteTable(const std::string& skill, int seeds, const std::string& table,
                const std::filesystem::path& file) {
    std::ofstream out(file);
    out << "# Level balance\n\n"
        << "`sniper --headless --balance --skill " << skill << " --seeds " << seeds
        << "`: each level played once per seed, each game in a fresh world. Medians are over the won "
           "games; the range is the designer's (LevelBalance on the level root).\n\n"
        << "```\n"
        << table << "```\n";
    // A stream that failed to open ignores the writes above and stays failed, so this one test
    // covers that case too.
    if (!out) {
        std::fprintf(stderr, "sniper: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunBalance(const Options& options) {
    const autoplay::Skill skill = autoplay::SkillNamed(options.skill).value_or(autoplay::Skill::Perfect);
    const int available = CountLevels(options);
    if (available < 0) return 1;
    // Zero stands for the whole database, which is what ParseOptions sets when --levels is absent.
    // A larger request is cut down: --levels 50 with 12 levels plays 12.
    const int count = options.levels > 0 ? std::min(options.levels, available) : available;
    std::vector<LevelSummary> summaries;
    for (int level = 1; level <= count; ++level)
        summaries.push_back(Summarize(PlayLevel(options, level, skill)));

    const std::string table = FormatBalanceTable(summaries);
    std::printf("skill=%s seeds=%d levels=%d\n%s", options.skill.c_str(), options.seeds, count,
                table.c_str());
    const std::vector<std::string> problems = BalanceProblems(summaries, options.skill);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    std::fflush(stdout);

    bool written = true;
    if (!options.plot.empty()) {
        written = WriteWinRateChart(summaries, options.plot);
        std::filesystem::path markdown = options.plot;
        markdown.replace_extension(".md");
        // WriteTable stands left of && so that the table is still written when the chart failed.
        written = WriteTable(options.skill, options.seeds, table, markdown) && written;
    }
    return problems.empty() && written ? 0 : 1;
}

}  // namespace sniper::app
