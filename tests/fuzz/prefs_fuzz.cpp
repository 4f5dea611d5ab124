// The preferences as the game reads them back. The input is rows written raw into the store's
// table, one a line: KEY <tab> TYPE <tab> VALUE, where VALUE is "i" and an integer, "f" and a
// number, "s" and text, "x" and bytes (a blob) or "n" (NULL); TYPE is any integer. Then every
// read path runs on them: the store's getters, CacheUtil of every type, the progress record,
// the main data set-up and the texts shown from stored values.

#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/world.h"
#include "engine/storage/preferences.h"
#include "game/flow/main_data.h"
#include "game/foundation/utility.h"
#include "game/persistence/cache_util.h"
#include "game/persistence/player_data_controller.h"
#include "game/persistence/save_load_system.h"
#include "game/setup/game_world.h"
#include "tests/fuzz/fuzz_harness.h"
#include "tests/support/test_world.h"

namespace sniper::fuzz {

namespace {

namespace fs = std::filesystem;

// Every key the game stores.
constexpr std::string_view kGameKeys[] = {
    "money",     "currentLevel", "netUpgradeLevel", "earningUpgradeLevel", "speedUpgradeLevel",
    "CloseTime", "isVibration",  "lastExitTime",    "Player_Data",         "Player_Data_corrupt",
};

// The defaults stand for missing fields: a line with just a key becomes a row of type 3 with empty
// text.
struct Row {
    std::string key;
    int64_t type = 3;
    char kind = 's';  // i, f, s, x or n
    std::string value;
};

// Empty parts are kept, so two separators in a row give an empty field between them, and empty
// text gives one empty part. The result therefore has at least one element, which lets ParseRows
// read fields[0] unchecked. The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// No line is rejected; missing fields fall back to the Row defaults. The line money, 3, s1e+300
// (tabs between) gives key money, type 3, kind s and value 1e+300. Fields after the third are
// dropped, so a value ends at the next tab.
std::vector<Row> ParseRows(std::string_view input) {
    std::vector<Row> rows;
    for (std::string_view line : Split(input, '\n')) {
        if (line.empty()) continue;
        std::vector<std::string_view> fields = Split(line, '\t');
        Row row;
        row.key = fields[0];
        // The view is copied to a string because strtoll needs a terminating null. Text that is no
        // number gives 0, and a number out of range is clamped to the nearest limit.
        if (fields.size() > 1) row.type = std::strtoll(std::string(fields[1]).c_str(), nullptr, 10);
        if (fields.size() > 2 && !fields[2].empty()) {
            // The first character is taken as the kind whatever it is. An unknown one is bound as
            // text in WriteStore, without that character: hello is stored as ello.
            row.kind = fields[2][0];
            row.value = fields[2].substr(1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Accepts both success codes in use here: SQLITE_OK from open, prepare and exec, and SQLITE_DONE
// from a finished insert. Anything else means that the harness could not set up its store, and
// ends the process.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) Fail(sqlite3_errmsg(db));
}

// The rows as the game would find them in its store file: same table, no checks on the values.
void WriteStore(const fs::path& file, const std::vector<Row>& rows) {
    // Each input reuses the same file name. An old database would make CREATE TABLE fail, and a
    // leftover journal or write-ahead log could be applied to the new file, so the side files go
    // too.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix, ignored);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Ownership is taken before the result is checked, since SQLite usually hands back a handle
    // even when opening fails; that handle carries the error message and still has to be closed.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    Check(opened, db.get());
    // Written in one go without syncing: only the store that reads it back must be the game's.
    Check(sqlite3_exec(db.get(),
                       "PRAGMA synchronous=OFF; BEGIN; "
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                       nullptr, nullptr, nullptr),
          db.get());
    sqlite3_stmt* statement = nullptr;
    // With OR REPLACE the last of several rows with one key wins, where a plain insert would stop
    // on the primary key. The value column has no declared type, so SQLite keeps each value in the
    // storage class it was bound with.
    Check(sqlite3_prepare_v2(db.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                             -1, &statement, nullptr),
          db.get());
    // Declared after db, so it is destroyed first and the statement is finalized before the
    // connection closes.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(statement, sqlite3_finalize);
    for (const Row& row : rows) {
        // A statement that has been stepped takes no new bindings until it is reset. The first
        // reset, before any step, does nothing.
        sqlite3_reset(statement);
        // The length is passed explicitly, so a key with a null byte inside is bound whole.
        sqlite3_bind_text64(statement, 1, row.key.data(), row.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int64(statement, 2, row.type);
        switch (row.kind) {
            case 'i':
                sqlite3_bind_int64(statement, 3, std::strtoll(row.value.c_str(), nullptr, 10));
                break;
            case 'f':
                sqlite3_bind_double(statement, 3, std::strtod(row.value.c_str(), nullptr));
                break;
            case 'x':
                sqlite3_bind_blob64(statement, 3, row.value.data(), row.value.size(), SQLITE_TRANSIENT);
                break;
            case 'n':
                sqlite3_bind_null(statement, 3);
                break;
            default:
                sqlite3_bind_text64(statement, 3, row.value.data(), row.value.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
                break;
        }
        Check(sqlite3_step(statement), db.get());
    }
    // Ends the transaction opened along with the table. Without it, closing the connection would
    // roll back the table and every row.
    Check(sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), db.get());
}

// One folder serves the whole process, made on the first call; WriteStore replaces the store in it
// for each input.
const fs::path& DataFolder() {
    static sniper::testing::TempDir folder;
    return folder.Path();
}

// Results are ignored on purpose: the property tested is that no read crashes or lets an exception
// escape. Needs a current world whose data folder holds the store from WriteStore.
void ReadEverything(const std::vector<Row>& rows) {
    // The game's keys are read even when the input has no row for them, which covers the path for
    // missing values. Keys that occur twice are merely read again.
    std::vector<std::string> keys(std::begin(kGameKeys), std::end(kGameKeys));
    for (const Row& row : rows)
        keys.push_back(row.key);

    engine::PrefsStore& store = engine::Preferences();
    for (const std::string& key : store.Keys()) {
        store.HasKey(key);
        store.GetInt(key, -1);
        store.GetFloat(key, -1);
        store.GetString(key, "default");
    }
    for (const std::string& key : keys) {
        // The type of the default selects the type that is read, so each key is asked for as text,
        // int32_t, double, float and bool, whatever its row holds.
        CacheUtil::Get(key, "default");
        CacheUtil::Get(key, int32_t{-1});
        CacheUtil::Get(key, -1.0);
        CacheUtil::Get(key, -1.0f);
        CacheUtil::Get(key, true);
    }
    Leveling::SaveLoadSystem().Load();

    engine::Scene& scene = engine::World::Current().GetScene();
    MainData& data = scene.CreateObject("MainData").Add<MainData>();
    MainData::GetStandartParameters();
    data.GetMiniGameRewardValue();
    data.GetEarningsValue();
    Utility::FormatK(data.money, "N0", 1000, 1000, false, true);
    Utility::FormatNumber(data.money, "N0");
    Utility::DateTimeSinceLastExit();

    auto& controller = scene.CreateObject("PlayerDataController").Add<Leveling::PlayerDataController>();
    controller.Money();
    controller.Damage();
}

// The store of a world in which the game wrote its values, as rows of the input format.
std::string DumpStore(void (*write)()) {
    sniper::testing::TempDir folder;
    {
        // The inner block ends the world before the store file is opened below, so the dump is
        // taken after the game side has shut down.
        engine::WorldOptions options;
        options.dataDir = folder.Path();
        engine::World world(options);
        write();
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2((folder.Path() / engine::kPreferencesFile).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs ORDER BY key", -1, &statement, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(statement, sqlite3_finalize);
    std::string text;
    // The statement stays null when the table cannot be read; the loop is then skipped and the
    // seed is empty.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        // SQLite numbers its storage classes from 1 (integer) to 5 (null), so position 0 is only a
        // filler; code 2, a float, gives f.
        const char kind = "?ifsxn"[sqlite3_column_type(statement, 2)];
        text += std::string(key ? key : "") + '\t' + std::to_string(sqlite3_column_int64(statement, 1)) +
                '\t' + kind + (value ? value : "") + '\n';
    }
    return text;
}

}  // namespace

// Types are registered before DumpStore builds its first world. The last seed pairs one type
// number with differing values: type 1 comes with the fraction 2.5 and with NULL, type 3 with text
// and with a blob.
std::vector<Seed> Seeds() {
    sniper::RegisterEverything();
    return {
        {"new_game.txt", DumpStore([] {
             engine::World::Current().GetScene().CreateObject("MainData").Add<MainData>();
             Leveling::PlayerData fresh;
             Leveling::SaveLoadSystem().Save(fresh);
         })},
        {"played.txt", DumpStore([] {
             Leveling::PlayerData played;
             played.Money = 2400;
             played.PlayerStats.DamageStat = {3, 3};
             Leveling::SaveLoadSystem().Save(played);
             CacheUtil::Set("money", 12345.5);
             CacheUtil::Set("currentLevel", int32_t{7});
             CacheUtil::Set("isVibration", false);
             CacheUtil::Set("earningUpgradeLevel", int32_t{2});
             engine::Preferences().SetInt("CloseTime", 1700000000);
             Utility::SetLastExitTime(3900000000.25);
         })},
        {"odd_values.txt",
         "money\t3\ts1e+300\ncurrentLevel\t1\tf2.5\nisVibration\t1\tn\n"
         "Player_Data\t3\tx{\"Money\":1}\nlastExitTime\t2\ti12\nCloseTime\t9\ts\n"},
    };
}

}  // namespace sniper::fuzz

// The store file must be complete before the world that reads it exists. That world is local, so
// it is gone before the next input deletes the file. Registration runs for every input and has to
// tolerate being repeated.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sniper::fuzz;
    sniper::RegisterEverything();
    const std::vector<Row> rows = ParseRows(std::string_view(reinterpret_cast<const char*>(data), size));
    WriteStore(DataFolder() / engine::kPreferencesFile, rows);
    engine::WorldOptions options;
    options.dataDir = DataFolder();
    engine::World world(options);
    ReadEverything(rows);
    return 0;
}
