/*
 * Stores typed values by key in one SQLite table and turns SQLite's result codes into values,
 * fallbacks or logged failures. Open and OpenCopy vet a file with CheckFile on a read-only
 * connection; they and OpenInMemory then pass a connection to a PrefsStore, whose Prepare must
 * succeed before another method is called. Getters share `select_` through Find and setters share
 * `upsert_` through Upsert, while the public method holds the StatementUse that resets the
 * statement at the end. Because the statements are shared, one use must be over before the next
 * use of the same statement begins.
 */
#include "engine/storage/prefs_store.h"

#include "engine/log/log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Stored in the `type` column.
constexpr int TypeCode(PrefsType type) {
    // These numbers are written to the file (Int 1, Float 2, String 3), so renumbering the enum
    // would make existing rows read back as another type.
    return static_cast<int>(type);
}

// Takes the raw code, not a PrefsType, because a row may hold a number outside the enum: 7 gives
// "an unknown type 7".
std::string TypeName(int code) {
    switch (code) {
        case TypeCode(PrefsType::Int):
            return "an int";
        case TypeCode(PrefsType::Float):
            return "a float";
        case TypeCode(PrefsType::String):
            return "a string";
        default:
            return fmt::format("an unknown type {}", code);
    }
}

// A second process (a tool) may hold the write lock for a moment; wait for it rather than fail.
constexpr int kBusyTimeoutMs = 1000;

// Cached statements are reused, so every use must leave them reset and unbound, whichever way the
// call returns.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // The reset ends the read or write the statement has open; a select left on its row would keep
    // its snapshot and hold back checkpoints. Clearing then drops the pointers to the caller's
    // text, which was bound without a copy.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    // Borrowed: the store's Statement member owns it and finalizes it.
    sqlite3_stmt* statement_;
};

// The text stays alive until the statement is reset (StatementUse), so SQLite need not copy it.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    const char* data = text.empty() ? "" : text.data();
    // The length is passed explicitly, so the view needs no terminating zero and zero bytes inside
    // the text are kept.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Copies the bytes out, because SQLite's pointer is valid only until the next step or reset. The
// data is fetched before its size, since fetching may convert the value and change its length.
// NULL and zero-length values both come back as an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Runs a query and collects the text of its first column, or sets `error`.
bool QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string* error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
            rows->push_back(ColumnText(statement.get(), 0));
    }
    // One test covers both stages: `rc` is either the prepare error or the code that ended the
    // loop, and only SQLITE_DONE means that all rows were read. On failure `rows` may hold the
    // part read so far.
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// Runs a pragma that answers one row and returns its text, or sets `error`.
bool QueryPragma(sqlite3* db, const char* sql, std::string* answer, std::string* error) {
    std::vector<std::string> rows;
    if (!QueryColumn(db, sql, &rows, error)) return false;
    // An answer without rows still counts as success and leaves `answer` untouched. The callers
    // here pass an empty string, which then matches neither "ok" nor "wal".
    if (!rows.empty()) *answer = rows.front();
    return true;
}

// The codes with which SQLite says that a file is no (intact) database.
bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Judges by the connection's latest error, so call it before making another SQLite call on `db`.
PrefsOpenFailure FailureOf(sqlite3* db) {
    return IsDamage(sqlite3_errcode(db)) ? PrefsOpenFailure::Damaged : PrefsOpenFailure::Failed;
}

// Reads every page once (a truncated or scribbled file shows up here, not in the middle of a game)
// and checks that the tables are the store's own. A new, empty database passes.
PrefsOpenFailure CheckFile(sqlite3* db, std::string* cause) {
    std::string answer;
    // Damage can show in two ways: the query itself fails, as for a file that is no database, and
    // FailureOf sorts the code; or it succeeds and answers with a problem instead of "ok". The
    // argument 1 stops the check at the first problem, which is enough to reject the file.
    if (!QueryPragma(db, "PRAGMA quick_check(1)", &answer, cause)) return FailureOf(db);
    if (answer != "ok") {
        *cause = "the file is damaged (" + answer + ")";
        return PrefsOpenFailure::Damaged;
    }
    std::vector<std::string> tables;
    // In LIKE a bare underscore matches any character, so it is escaped: SQLite's own "sqlite_..."
    // tables are skipped, while a table named "sqlitex" still counts as foreign.
    if (!QueryColumn(
            db,
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
            &tables, cause)) {
        return FailureOf(db);
    }
    // Prepare creates the table later.
    if (tables.empty()) return PrefsOpenFailure::None;
    std::vector<std::string> columns;
    if (!QueryColumn(db, "SELECT name FROM pragma_table_info('prefs')", &columns, cause))
        return FailureOf(db);
    const std::vector<std::string> expected = {"key", "type", "value"};
    // Both lists must match exactly, order included: tables {"prefs", "scores"} fail, and so do
    // columns key, value, type. A column added to the CREATE TABLE in Prepare must be handled here
    // as well, or existing stores are reported as damaged.
    if (tables != std::vector<std::string>{"prefs"} || columns != expected) {
        std::string names;
        for (const std::string& table : tables)
            names += (names.empty() ? "" : ", ") + table;
        *cause = fmt::format("the database is not a preferences store (tables: {})", names);
        return PrefsOpenFailure::Damaged;
    }
    return PrefsOpenFailure::None;
}

// For statements whose rows do not matter: without a callback sqlite3_exec drops them.
bool Execute(sqlite3* db, const char* sql, std::string* error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *error = sqlite3_errmsg(db);
    return false;
}

// The public functions accept a null `error`; the helpers above write through their pointer
// unchecked and need a real string.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

void PrefsStore::DbCloser::operator()(sqlite3* db) const {
    // The _v2 form puts off the close while a statement is still open, where plain sqlite3_close
    // would refuse it.
    sqlite3_close_v2(db);
}

void PrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// The object is not usable yet: its statements stay null until Prepare has run.
PrefsStore::PrefsStore(std::unique_ptr<sqlite3, DbCloser> db) : db_(std::move(db)) {}

// Success does not prove that the file is sound: SQLite puts off most reading until the first
// query, so damage usually appears in CheckFile.
PrefsOpenFailure PrefsStore::Connect(const std::string& name, int flags,
                                     std::unique_ptr<sqlite3, DbCloser>& db, std::string* cause) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // A handle comes back even when the open fails and must be closed.
    db.reset(raw);
    if (rc != SQLITE_OK) {
        *cause = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        // Uses `rc` rather than FailureOf, because `db` is null when SQLite could not allocate a
        // handle.
        return IsDamage(rc) ? PrefsOpenFailure::Damaged : PrefsOpenFailure::Failed;
    }
    // Set per connection, so the read-only probe waits for a busy file as well.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return PrefsOpenFailure::None;
}

// Members are destroyed in reverse order of declaration, so the statements are finalized before
// `db_` closes the connection.
PrefsStore::~PrefsStore() = default;

// Works in stages and stops at the first that fails: make the folder, check an existing file,
// connect for real, refuse a read-only connection, set the journal and sync modes, then Prepare.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file, std::string* error,
                                             PrefsOpenFailure* failure, PrefsAccess access) {
    const std::string name = file.string();
    const auto fail = [&](PrefsOpenFailure kind, std::string_view cause) {
        SetError(error, fmt::format("cannot open preferences store '{}': {}", name, cause));
        if (failure) *failure = kind;
        return nullptr;
    };
    // Cleared on entry, so after a success the caller reads None. `error` is left as it was on
    // success.
    if (failure) *failure = PrefsOpenFailure::None;

    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, and there is no folder to create.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The return value would not do here: create_directories also returns false when the
        // folder already exists.
        if (ec) {
            return fail(PrefsOpenFailure::Failed,
                        fmt::format("cannot create folder '{}': {}", folder.string(), ec.message()));
        }
    }

    // Checked on a connection that only reads, so a file found unusable is left exactly as it was,
    // its -wal and -shm companions included.
    std::string cause;
    std::error_code unknown;
    // A missing file skips the check, since a read-only open cannot create it. A lookup error
    // skips it too and is dropped; the real open below then reports what is wrong.
    if (std::filesystem::is_regular_file(file, unknown)) {
        // Closed at the end of this block, before the writable connection opens.
        std::unique_ptr<sqlite3, DbCloser> probe;
        PrefsOpenFailure kind = Connect(name, SQLITE_OPEN_READONLY, probe, &cause);
        if (kind == PrefsOpenFailure::None) kind = CheckFile(probe.get(), &cause);
        if (kind != PrefsOpenFailure::None) return fail(kind, cause);
    }

    std::unique_ptr<sqlite3, DbCloser> db;
    // With ReadOnly this function gives no store: an existing file passes Connect and is refused
    // by the sqlite3_db_readonly test below, as a write-protected one would be, and a missing file
    // fails in Connect because the create flag is absent.
    const int flags =
        access == PrefsAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (const PrefsOpenFailure kind = Connect(name, flags, db, &cause); kind != PrefsOpenFailure::None) {
        return fail(kind, cause);
    }
    // SQLite quietly falls back to reading only when the file is write-protected; every set would
    // then fail, so refuse it here where the caller can still tell the player.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return fail(PrefsOpenFailure::ReadOnly, "the file is read-only");

    std::string mode;
    if (!QueryPragma(db.get(), "PRAGMA journal_mode=WAL", &mode, &cause))
        return fail(FailureOf(db.get()), cause);
    if (mode != "wal") {
        // Still safe against a killed process (a committed set is in the OS's hands either way),
        // only slower.
        Log::Warning("Preferences: '{}' uses journal mode '{}' instead of WAL", name, mode);
    }
    // NORMAL in WAL mode skips the fsync per commit: a committed set survives a killed process,
    // only a power loss may take back the last few.
    if (!Execute(db.get(), "PRAGMA synchronous=NORMAL", &cause)) return fail(FailureOf(db.get()), cause);

    std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(db)));
    // `db` was moved from and is null by now, so the error is read through the store's own
    // connection.
    if (!store->Prepare(&cause)) return fail(FailureOf(store->db_.get()), cause);
    return store;
}

// Vets the file as Open does, then copies its pages into a memory database. The source connection
// closes on return, so the store keeps no hold on the file.
std::unique_ptr<PrefsStore> PrefsStore::OpenCopy(const std::filesystem::path& file, std::string* error,
                                                 PrefsOpenFailure* failure) {
    const std::string name = file.string();
    const auto fail = [&](PrefsOpenFailure kind, std::string_view cause) {
        SetError(error, fmt::format("cannot read preferences store '{}': {}", name, cause));
        if (failure) *failure = kind;
        return nullptr;
    };
    if (failure) *failure = PrefsOpenFailure::None;

    std::unique_ptr<sqlite3, DbCloser> source;
    std::string cause;
    // Needs no test for existence: without the create flag a missing file fails here.
    PrefsOpenFailure kind = Connect(name, SQLITE_OPEN_READONLY, source, &cause);
    if (kind == PrefsOpenFailure::None) kind = CheckFile(source.get(), &cause);
    if (kind != PrefsOpenFailure::None) return fail(kind, cause);

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DbCloser> copy(raw);
    if (rc != SQLITE_OK) return fail(PrefsOpenFailure::Failed, sqlite3_errstr(rc));
    // One step copies every page inside one read transaction: a consistent picture even while
    // another process goes on writing.
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    // SQLite records a failed backup_init on the destination connection, so the message comes from
    // `copy`.
    if (!backup) return fail(PrefsOpenFailure::Failed, sqlite3_errmsg(copy.get()));
    rc = sqlite3_backup_step(backup, -1);
    // Finished before `rc` is judged, so the backup object is released on both paths. `rc` keeps
    // the step's own result.
    sqlite3_backup_finish(backup);
    // Even SQLITE_OK would be a failure here, as it means that pages are left to copy.
    if (rc != SQLITE_DONE) {
        return fail(IsDamage(rc) ? PrefsOpenFailure::Damaged : PrefsOpenFailure::Failed, sqlite3_errstr(rc));
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(copy)));
    // Always Failed, not Damaged: the file has passed its check, and this step works on the copy
    // in memory. It also creates the table when the source was an empty database.
    if (!store->Prepare(&cause)) return fail(PrefsOpenFailure::Failed, cause);
    return store;
}

// There is no file to vet and no journal to set up. Without an `error` parameter, the causes go to
// the log.
std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    std::string cause;
    if (rc != SQLITE_OK) {
        Log::Error("Preferences: cannot open an in-memory store: {}", sqlite3_errstr(rc));
        return nullptr;
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(db)));
    if (!store->Prepare(&cause)) {
        Log::Error("Preferences: cannot set up an in-memory store: {}", cause);
        return nullptr;
    }
    return store;
}

bool PrefsStore::Prepare(std::string* error) {
    // The table must exist before the statements are prepared, as SQLite resolves its name then.
    // `value` has no declared type on purpose of storage: SQLite keeps an int, a double or a text
    // as bound, whereas a TEXT column would turn 5 into '5' and GetInt would reject it.
    if (!Execute(db_.get(),
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                 error)) {
        return false;
    }
    const auto prepare = [&](Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused for long.
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        if (rc == SQLITE_OK) return true;
        *error = sqlite3_errmsg(db_.get());
        return false;
    };
    // The chain stops at the first failure and leaves the later statements null; the opening
    // functions then discard the store. In `copy_` the WHERE also keeps the parser from reading ON
    // CONFLICT as a join condition after the SELECT.
    return prepare(select_, "SELECT type, value FROM prefs WHERE key = ?1") &&
           prepare(upsert_,
                   "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
           prepare(has_, "SELECT 1 FROM prefs WHERE key = ?1") &&
           prepare(copy_,
                   "INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1 "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
           prepare(delete_, "DELETE FROM prefs WHERE key = ?1") && prepare(deleteAll_, "DELETE FROM prefs") &&
           prepare(keys_, "SELECT key FROM prefs ORDER BY key");
}

// On true the statement still stands on its row, so the caller must read column 1 before its
// StatementUse ends.
bool PrefsStore::Find(std::string_view key, PrefsType type, std::string_view defaultText) {
    sqlite3_stmt* statement = select_.get();
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    // No row means a missing key, an ordinary case that is not logged.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::Error("Preferences: cannot read '{}': {}", key, sqlite3_errmsg(db_.get()));
        return false;
    }
    const int stored = sqlite3_column_int(statement, 0);
    // Types are not converted: after SetFloat on a key, GetInt with default 5 finds code 2 where 1
    // is wanted, logs "holds a float, not an int; using 5" and returns 5.
    if (stored == TypeCode(type)) return true;
    Log::Warning("Preferences: '{}' holds {}, not {}; using {}", key, TypeName(stored),
                 TypeName(TypeCode(type)), defaultText);
    return false;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    // Declared before Find, so the early returns reset the statement too.
    StatementUse use(select_.get());
    if (!Find(key, PrefsType::Int, fmt::to_string(defaultValue))) return defaultValue;
    sqlite3_stmt* statement = select_.get();
    const std::int64_t value = sqlite3_column_int64(statement, 1);
    // The type code and the stored value are separate columns and may disagree in a row written by
    // other means. Reading 64 bits lets the range test work: 3000000000 is above 2147483647 and
    // yields the default, where a 32-bit read would have cut it to a wrong number.
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        Log::Warning("Preferences: '{}' holds no valid int; using {}", key, defaultValue);
        return defaultValue;
    }
    return static_cast<int>(value);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    StatementUse use(select_.get());
    if (!Find(key, PrefsType::Float, fmt::to_string(defaultValue))) return defaultValue;
    sqlite3_stmt* statement = select_.get();
    switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_FLOAT:
        // SetFloat binds a double, but a whole number written by other means may be stored as an
        // integer; it is accepted too.
        case SQLITE_INTEGER:
            // The double was made from a float, so narrowing it back is exact.
            return static_cast<float>(sqlite3_column_double(statement, 1));
        case SQLITE_NULL:
            // SQLite cannot hold a NaN and stores NULL for it.
            return std::numeric_limits<float>::quiet_NaN();
        default:
            Log::Warning("Preferences: '{}' holds no valid float; using {}", key, defaultValue);
            return defaultValue;
    }
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    StatementUse use(select_.get());
    // The default is put in quotes for the log, so an empty one stays visible.
    if (!Find(key, PrefsType::String, fmt::format("\"{}\"", defaultValue))) return std::string(defaultValue);
    sqlite3_stmt* statement = select_.get();
    const int storage = sqlite3_column_type(statement, 1);
    // A blob is accepted as well, since ColumnText copies raw bytes either way.
    if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
        Log::Warning("Preferences: '{}' holds no valid string; using the default", key);
        return std::string(defaultValue);
    }
    // The result is built before `use` is destroyed, whose reset would invalidate the column's
    // memory.
    return ColumnText(statement, 1);
}

// No transaction is opened around the statement, so SQLite commits it by itself when the step
// reaches SQLITE_DONE.
bool PrefsStore::Upsert(std::string_view key, int type) {
    sqlite3_stmt* statement = upsert_.get();
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, type);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Preferences: cannot set '{}': {}", key,
               rc == SQLITE_TOOBIG ? sqlite3_errstr(rc) : sqlite3_errmsg(db_.get()));
    return false;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    // Held here rather than in Upsert, because the value is bound before Upsert runs and must stay
    // bound until its step.
    StatementUse use(upsert_.get());
    sqlite3_bind_int(upsert_.get(), 3, value);
    return Upsert(key, TypeCode(PrefsType::Int));
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    StatementUse use(upsert_.get());
    // Widening a float to a double is exact. A NaN is stored as NULL, which GetFloat turns back
    // into a NaN.
    sqlite3_bind_double(upsert_.get(), 3, static_cast<double>(value));
    return Upsert(key, TypeCode(PrefsType::Float));
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    StatementUse use(upsert_.get());
    // Text can be refused for its length. Going on would leave the parameter unbound, and Upsert
    // would replace the old value with NULL.
    if (const int rc = BindText(upsert_.get(), 3, value); rc != SQLITE_OK) {
        Log::Error("Preferences: cannot set '{}': {}", key, sqlite3_errstr(rc));
        return false;
    }
    return Upsert(key, TypeCode(PrefsType::String));
}

// Looks at presence alone: a key with an unknown type code is found here, while TypeOf gives
// nullopt for it. A failed read also gives false, but is logged.
bool PrefsStore::HasKey(std::string_view key) {
    sqlite3_stmt* statement = has_.get();
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Error("Preferences: cannot look up '{}': {}", key, sqlite3_errmsg(db_.get()));
    return false;
}

std::optional<PrefsType> PrefsStore::TypeOf(std::string_view key) {
    sqlite3_stmt* statement = select_.get();
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const int code = sqlite3_column_int(statement, 0);
        // The range test relies on the codes being consecutive, 1 to 3; a type added after String
        // needs a new upper bound.
        if (code >= TypeCode(PrefsType::Int) && code <= TypeCode(PrefsType::String)) return PrefsType(code);
        return std::nullopt;
    }
    if (rc != SQLITE_DONE) Log::Error("Preferences: cannot look up '{}': {}", key, sqlite3_errmsg(db_.get()));
    return std::nullopt;
}

// One statement reads and writes, so no other connection can change `from` between the two.
// Copying a key onto itself rewrites the same row and returns true.
bool PrefsStore::CopyKey(std::string_view from, std::string_view to) {
    sqlite3_stmt* statement = copy_.get();
    StatementUse use(statement);
    int rc = BindText(statement, 1, from);
    if (rc == SQLITE_OK) rc = BindText(statement, 2, to);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        Log::Error("Preferences: cannot copy '{}' to '{}': {}", from, to, sqlite3_errmsg(db_.get()));
        return false;
    }
    // A missing `from` is no SQL error: the insert ends normally with 0 rows changed, which gives
    // false without a log entry. The count belongs to the latest write on the connection, so it
    // must be read before another one.
    return sqlite3_changes(db_.get()) > 0;
}

void PrefsStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = delete_.get();
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    // Deleting a missing key also ends in SQLITE_DONE, so it passes silently.
    if (rc != SQLITE_DONE) Log::Error("Preferences: cannot delete '{}': {}", key, sqlite3_errmsg(db_.get()));
}

// A single statement, so either all rows go or none do. The table stays, and the prepared
// statements remain usable.
void PrefsStore::DeleteAll() {
    StatementUse use(deleteAll_.get());
    if (sqlite3_step(deleteAll_.get()) != SQLITE_DONE) {
        Log::Error("Preferences: cannot delete all keys: {}", sqlite3_errmsg(db_.get()));
    }
}

void PrefsStore::Save() {
    // A passive checkpoint never waits for other connections; a busy one is simply retried later.
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Without WAL, as in a memory store, there is nothing to fold in and the call returns
    // SQLITE_OK.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::Error("Preferences: cannot checkpoint: {}", sqlite3_errmsg(db_.get()));
    }
}

// Returns copies, so the caller may change the store while walking the list. After a read error
// the list holds the keys read up to then.
std::vector<std::string> PrefsStore::Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* statement = keys_.get();
    StatementUse use(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        keys.push_back(ColumnText(statement, 0));
    if (rc != SQLITE_DONE) Log::Error("Preferences: cannot list keys: {}", sqlite3_errmsg(db_.get()));
    return keys;
}

}  // namespace engine
