#pragma once
// The player's preferences: int, float and string values by key in one SQLite file. Every set is
// its own committed transaction, so a process that is killed right after a set keeps the value.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    /// Opens or creates the store file, creating its folder if needed. On failure returns null and,
    /// when `error` is given, a message naming the file and the cause.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, std::string* error);
    /// A store that lives only as long as the object (tools, tests). Null only when out of memory.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The value, or `defaultValue` when the key is missing, holds another type or cannot be read.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    /// Adds or replaces the key (also when it held another type) and commits at once. False when the
    /// write failed; the failure is logged.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Everything is committed already; this only folds the write-ahead log into the main file.
    void Save();
    /// Every key, sorted by byte order.
    std::vector<std::string> Keys();

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    explicit PrefsStore(std::unique_ptr<sqlite3, DbCloser> db);
    /// Creates the table and prepares every statement; false with `error` set when that fails.
    bool Prepare(std::string* error);
    /// Steps `select_` for the key; true when the key exists and holds `type` (then the value is
    /// column 1). The caller resets the statement.
    bool Find(std::string_view key, int type);
    /// Binds the key and type of `upsert_` and commits it; the caller has bound the value.
    bool Upsert(std::string_view key, int type);

    std::unique_ptr<sqlite3, DbCloser> db_;
    // Prepared once: a set must not pay for parsing SQL.
    Statement select_;
    Statement upsert_;
    Statement has_;
    Statement delete_;
    Statement deleteAll_;
    Statement keys_;
};

}  // namespace engine
