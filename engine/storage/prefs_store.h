#pragma once
// The player's preferences: int, float and string values by key in one SQLite file. Every set is
// its own committed transaction, so a process that is killed right after a set keeps the value.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The type a value was stored with; it is only ever read back as that type.
enum class PrefsType : int { Int = 1, Float = 2, String = 3 };

/// Why a store file could not be opened.
enum class PrefsOpenFailure {
    None,
    /// The folder or the file cannot be reached, created or read (permissions, a folder in the way,
    /// a disk error).
    Failed,
    /// The file is a readable store that cannot be written.
    ReadOnly,
    /// The file is not a usable store: not a database, truncated or damaged, or a database whose
    /// tables are not the store's.
    Damaged,
};

/// ReadOnly opens the file as a write-protected one would be, so that path can be reached where
/// file permissions do not bind (a process running as root).
enum class PrefsAccess { ReadWrite, ReadOnly };

class PrefsStore {
public:
    /// Opens or creates the store file, creating its folder if needed. On failure returns null and,
    /// when given, sets `error` to a message naming the file and the cause and `failure` to its kind.
    /// A file that fails is left as it was.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, std::string* error,
                                            PrefsOpenFailure* failure = nullptr,
                                            PrefsAccess access = PrefsAccess::ReadWrite);
    /// An in-memory copy of the values in a store file, read without writing to the file (a
    /// write-protected file, or one another process is writing). Sets reach only the copy. Null
    /// as for Open; a missing file fails.
    static std::unique_ptr<PrefsStore> OpenCopy(const std::filesystem::path& file, std::string* error,
                                                PrefsOpenFailure* failure = nullptr);
    /// A store that lives only as long as the object (tools, tests). Null only when out of memory.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The value, or `defaultValue` when the key is missing, holds another type or cannot be read;
    /// every case but a missing key is logged.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    /// Adds or replaces the key (also when it held another type) and commits at once. False when the
    /// write failed; the failure is logged.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    /// The type the key holds; nullopt when it is missing, holds no known type or cannot be read.
    std::optional<PrefsType> TypeOf(std::string_view key);
    /// Adds or replaces `to` with the type and value of `from`, committed at once. False when
    /// `from` is missing or the write failed (logged).
    bool CopyKey(std::string_view from, std::string_view to);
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
    /// Opens a connection with the SQLite open `flags`; on failure sets `cause` and says what kind.
    static PrefsOpenFailure Connect(const std::string& name, int flags,
                                    std::unique_ptr<sqlite3, DbCloser>& db, std::string* cause);
    /// Creates the table and prepares every statement; false with `error` set when that fails.
    bool Prepare(std::string* error);
    /// Steps `select_` for the key; true when the key exists and holds `type` (then the value is
    /// column 1). A key of another type is logged with `defaultText`, the value the caller falls
    /// back to. The caller resets the statement.
    bool Find(std::string_view key, PrefsType type, std::string_view defaultText);
    /// Binds the key and type of `upsert_` and commits it; the caller has bound the value.
    bool Upsert(std::string_view key, int type);

    std::unique_ptr<sqlite3, DbCloser> db_;
    // Prepared once: a set must not pay for parsing SQL.
    Statement select_;
    Statement upsert_;
    Statement has_;
    Statement copy_;
    Statement delete_;
    Statement deleteAll_;
    Statement keys_;
};

}  // namespace engine
