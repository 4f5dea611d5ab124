/*
 * Checks PrefsStore through its own calls, through reopened files, and through changes made behind
 * its back with raw SQL or a killed child process. Entry, Store and ExpectStored let one table of
 * typed values drive both the writing and the reading. The fixture gives each test a private
 * folder path and a log sink, so a test can count warnings and errors or require that nothing was
 * logged. Failed opens are judged by the null result, the error text and the PrefsOpenFailure
 * together.
 */
#include "engine/storage/prefs_store.h"

#include "engine/log/log.h"
#include "tests/engine/storage/damaged_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// One key with a value whose variant type decides which setter and getter the helpers use.
struct Entry {
    std::string key;
    Value value;
};

// Used only for trace messages. Floats are printed with the stream's default six digits, so two
// different values can look alike here.
std::string Describe(const Value& value) {
    return std::visit(
        [](const auto& v) {
            std::ostringstream out;
            out << v;
            return out.str();
        },
        value);
}

void Store(PrefsStore& store, const Entry& entry) {
    const bool stored = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // T is compared exactly, so an int entry goes to SetInt and is never converted to a
            // float on the way. Each of the variant's three types matches one branch, and the
            // lambda returns from it.
            if constexpr (std::is_same_v<T, int>) return store.SetInt(entry.key, v);
            if constexpr (std::is_same_v<T, float>) return store.SetFloat(entry.key, v);
            if constexpr (std::is_same_v<T, std::string>) return store.SetString(entry.key, v);
        },
        entry.value);
    ASSERT_TRUE(stored) << entry.key;
}

// Reads the key back as the entry's own type, with a default that differs from the value.
void ExpectStored(PrefsStore& store, const Entry& entry) {
    SCOPED_TRACE("key '" + entry.key + "', value " + Describe(entry.value));
    EXPECT_TRUE(store.HasKey(entry.key));
    if (const int* i = std::get_if<int>(&entry.value)) {
        // Flipping the lowest bit gives a default that differs from every int and cannot overflow:
        // 0 becomes 1, and 2147483647 becomes 2147483646, where adding one would overflow.
        EXPECT_EQ(store.GetInt(entry.key, *i ^ 1), *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        const float read = store.GetFloat(entry.key, 12345.0f);
        // NaN is not equal to itself, so it needs its own check. Its exact bits are not compared.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            // Bit equality: also tells -0 from +0 and catches a round trip through a decimal text.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(*f)) << read;
        }
    } else {
        const std::string& s = std::get<std::string>(entry.value);
        // The suffix makes the default differ from the value for the empty string too, where it
        // becomes "-default".
        EXPECT_EQ(store.GetString(entry.key, s + "-default"), s);
    }
}

// Changes the file behind the store's back, as a tool or a damaged disk would.
void ExecuteRaw(const fs::path& file, const char* sql) {
    // This is a second connection to the file, so a store that is already open keeps its own
    // connection and meets the change on its next call.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // SQLite allocates the message, so it must be freed with sqlite3_free, which accepts the null
    // left after a success.
    sqlite3_free(message);
    sqlite3_close(db);
}

class PrefsStoreTest : public ::testing::Test {
protected:
    // Log sinks are registered globally, so each test adds its own here and takes it out again in
    // TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  (std::string("prefs_store_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        Log::AddSink(log_);
    }
    void TearDown() override {
        Log::RemoveSink(log_);
        std::error_code ec;
        // Gives the owner's rights back first, so the folder can be removed whatever a test did to
        // its permissions. Tests that work only in memory never create the folder, and the error
        // code keeps that from throwing.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    /// A nested path, so opening also has to create the folders.
    fs::path File() const { return folder_ / "data" / "prefs.db"; }

    // The EXPECT reports a failed open with its reason but does not stop the caller, which still
    // receives null and has to check before using the store.
    std::unique_ptr<PrefsStore> OpenFile() {
        std::string error;
        auto store = PrefsStore::Open(File(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    fs::path folder_;
    std::shared_ptr<CaptureSink> log_ = std::make_shared<CaptureSink>();
};

TEST_F(PrefsStoreTest, ValuesAndKeysRoundTripExactlyAndSurviveReopening) {
    // Keys must be unique in this table, since a repeated one would replace the earlier value and
    // appear twice in the expected key list. The empty key is a key like the others, and "  padded
    // " beside "padded" shows that spaces are not trimmed.
    const std::vector<Entry> entries = {
        {"zero", 0},
        {"int max", std::numeric_limits<int>::max()},
        {"int min", std::numeric_limits<int>::min()},
        {"minus one", -1},
        {"tenth", 0.1f},
        {"pi", 3.14159274f},
        {"negative zero", -0.0f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"empty string", std::string()},
        {"quotes", std::string("it's \"quoted\" `back` 'single'")},
        {"lines", std::string("first\nsecond\r\n\tthird\n")},
        {"injection value", std::string("'; DROP TABLE prefs; --")},
        {"unicode value", std::string("Grüße, 日本語, ☃, 🎯")},
        {"binary-ish", std::string("\x01\x02\x7f\x80\xfe\xff%s%n\\")},
        {"json", std::string(R"({"money":200.5,"levels":[1,2,3],"name":"a\"b"})")},
        {"long", std::string(200000, 'x')},
        {"", std::string("empty key")},
        {"'; DROP TABLE prefs; --", 7},
        {"key with \"quotes\" and 'apostrophes'", 1.5f},
        {"ключ/キー/🔑", std::string("unicode key")},
        {"key\nwith\nnewlines", 3},
        {"%s %d {} {0}", std::string("format characters")},
        {"  padded  ", 4},
        {"padded", 5},
    };

    {
        auto store = OpenFile();
        ASSERT_NE(store, nullptr);
        // Everything is stored before anything is read, so a set that disturbs another key's value
        // is noticed.
        for (const Entry& entry : entries)
            Store(*store, entry);
        for (const Entry& entry : entries)
            ExpectStored(*store, entry);
        store->Save();
    }

    auto reopened = OpenFile();
    ASSERT_NE(reopened, nullptr);
    for (const Entry& entry : entries)
        ExpectStored(*reopened, entry);

    std::vector<std::string> expectedKeys;
    for (const Entry& entry : entries)
        expectedKeys.push_back(entry.key);
    // Keys are expected in the order std::string compares them, which is by unsigned byte.
    // Non-ASCII keys therefore come after the ASCII ones.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(reopened->Keys(), expectedKeys);
    // Covers both opens: storing and reading a value as its own type must not log anything.
    EXPECT_EQ(log_->Lines().size(), 0u);
}

TEST_F(PrefsStoreTest, ReadingAsAnotherTypeGivesTheDefaultWithOneWarning) {
    // Each value is one that a converting read could turn into another type, such as the string
    // "7" into the int 7.
    const std::vector<Entry> entries = {{"int", 5}, {"float", 2.5f}, {"string", std::string("7")}};
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    for (const Entry& entry : entries)
        Store(*store, entry);

    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        // Each check below works in both directions: the default must come back for another type,
        // and must not come back for the entry's own type. This holds because no stored value
        // equals its default, for example 5 against -100.
        const bool isInt = std::holds_alternative<int>(entry.value);
        const bool isFloat = std::holds_alternative<float>(entry.value);
        const bool isString = std::holds_alternative<std::string>(entry.value);
        // Values a converting read would produce (5 -> 5.0, "7" -> 7, 2.5 -> 2) must not appear.
        EXPECT_EQ(store->GetInt(entry.key, -100) == -100, !isInt);
        EXPECT_EQ(store->GetFloat(entry.key, -100.0f) == -100.0f, !isFloat);
        EXPECT_EQ(store->GetString(entry.key, "default") == "default", !isString);
        EXPECT_TRUE(store->HasKey(entry.key));
    }
    // Each read of another type says so once: key, stored type, wanted type and the default used.
    std::vector<std::string> texts;
    for (const auto& line : log_->Lines()) {
        EXPECT_EQ(line.level, LogLevel::Warning);
        texts.push_back(line.text);
    }
    // Three entries read as three types make nine reads. The three matching ones are silent, which
    // leaves six warnings in the order of the reads. HasKey adds none.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Preferences: 'int' holds an int, not a float; using -100",
                         "Preferences: 'int' holds an int, not a string; using \"default\"",
                         "Preferences: 'float' holds a float, not an int; using -100",
                         "Preferences: 'float' holds a float, not a string; using \"default\"",
                         "Preferences: 'string' holds a string, not an int; using -100",
                         "Preferences: 'string' holds a string, not a float; using -100",
                     }));
}

TEST_F(PrefsStoreTest, TypeOfAndCopyKeyKeepTheStoredType) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("int", -5));
    ASSERT_TRUE(store->SetFloat("float", 2.5f));
    ASSERT_TRUE(store->SetString("string", "{\"Money\":1}"));
    // The target starts as a string, so copying the int onto it must replace the type as well as
    // the value.
    ASSERT_TRUE(store->SetString("to", "old"));
    EXPECT_EQ(store->TypeOf("int"), PrefsType::Int);
    EXPECT_EQ(store->TypeOf("float"), PrefsType::Float);
    EXPECT_EQ(store->TypeOf("string"), PrefsType::String);
    // A missing key has no type, and asking for it logs nothing, as the last check of this test
    // requires.
    EXPECT_EQ(store->TypeOf("missing"), std::nullopt);

    EXPECT_TRUE(store->CopyKey("int", "to"));
    EXPECT_EQ(store->TypeOf("to"), PrefsType::Int);
    EXPECT_EQ(store->GetInt("to"), -5);
    EXPECT_TRUE(store->CopyKey("string", "copy"));
    EXPECT_EQ(store->GetString("copy"), "{\"Money\":1}");
    EXPECT_FALSE(store->CopyKey("missing", "to"));
    EXPECT_EQ(store->GetInt("to"), -5) << "copying a missing key changes nothing";
    EXPECT_EQ(store->GetFloat("float"), 2.5f);
    EXPECT_EQ(log_->Lines().size(), 0u);
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesTheValue) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("k", 5));
    ASSERT_TRUE(store->SetString("k", "text"));
    // The old 5 must be gone, not hidden beside the string: a read as int now gives the default.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "text");

    ASSERT_TRUE(store->SetFloat("k", 0.75f));
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetFloat("k"), 0.75f);

    // Sets the same type once more, this time with a negative value.
    ASSERT_TRUE(store->SetFloat("k", -8.0f));
    EXPECT_EQ(store->GetFloat("k"), -8.0f);
    // Four sets with three types on one key leave one row.
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"k"});
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllAreCommitted) {
    {
        auto store = OpenFile();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("a", 1));
        ASSERT_TRUE(store->SetFloat("b", 2.0f));
        ASSERT_TRUE(store->SetString("c", "3"));
        EXPECT_FALSE(store->HasKey("missing"));

        store->DeleteKey("b");
        // Deleting a key that does not exist is allowed and logs nothing.
        store->DeleteKey("missing");
        EXPECT_FALSE(store->HasKey("b"));
        // A missing key gives the default without a warning, unlike a key that holds another type.
        EXPECT_EQ(store->GetFloat("b", 9.0f), 9.0f);
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    }
    {
        auto store = OpenFile();
        ASSERT_NE(store, nullptr);
        // The first block ended without calling Save, so the sets and the delete must have reached
        // the file by themselves.
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(store->Keys().empty());
        // Shows that the store can still be written after DeleteAll, and that the new value
        // outlives the wipe when the file is reopened.
        ASSERT_TRUE(store->SetInt("after", 1));
    }
    auto store = OpenFile();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(log_->Lines().size(), 0u);
}

TEST_F(PrefsStoreTest, InMemoryStoresAreSeparate) {
    auto first = PrefsStore::OpenInMemory();
    auto second = PrefsStore::OpenInMemory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->SetInt("k", 1));
    // Save may also be called on a store that has no file behind it.
    first->Save();
    EXPECT_EQ(first->GetInt("k"), 1);
    // If both stores shared one database, the second would see this key.
    EXPECT_FALSE(second->HasKey("k"));
}

TEST_F(PrefsStoreTest, UnopenablePathsGiveNullAndSayWhy) {
    fs::create_directories(folder_);
    const fs::path plainFile = folder_ / "plain.txt";
    const std::string notADatabase = "this is a text file, not a store\n";
    std::ofstream(plainFile) << notADatabase;
    const fs::path existingFolder = folder_ / "a_folder";
    fs::create_directories(existingFolder);

    struct Case {
        const char* name;
        fs::path file;
        const char* cause;
        PrefsOpenFailure failure;
    };
    // The first path runs through a regular file, so its folder cannot be created even by root.
    // Only the text file counts as damaged: the other two paths hold no database to judge, and a
    // caller must not treat them as one to move aside.
    const Case cases[] = {
        {"folder cannot be created", plainFile / "sub" / "prefs.db", "cannot create folder",
         PrefsOpenFailure::Failed},
        {"file is not a database", plainFile, "not a database", PrefsOpenFailure::Damaged},
        {"path is a folder", existingFolder, "unable to open", PrefsOpenFailure::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Starts from None in each case, so a value left from the case before cannot satisfy the
        // check.
        PrefsOpenFailure failure = PrefsOpenFailure::None;
        EXPECT_EQ(PrefsStore::Open(c.file, &error, &failure), nullptr);
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_EQ(failure, c.failure);
        // A caller that does not want the reason may pass null and leave out the failure argument.
        EXPECT_EQ(PrefsStore::Open(c.file, nullptr), nullptr);
    }

    // Opening must not turn a file that is not a store into one, so the text has to be there
    // unchanged.
    std::ifstream in(plainFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), notADatabase)
        << "a foreign file was changed";
}

TEST_F(PrefsStoreTest, DamagedAndForeignFilesAreRefusedAsDamagedAndLeftAsTheyWere) {
    for (const testing::DamagedFile& damaged : testing::DamagedFiles()) {
        SCOPED_TRACE(damaged.name);
        fs::remove_all(folder_);
        damaged.write(File());
        // The bytes are taken before either kind of open and compared after both, so a repair, a
        // new table or a rewritten header would show.
        const std::string before = testing::ReadBytes(File());
        std::string error;
        PrefsOpenFailure failure = PrefsOpenFailure::None;
        EXPECT_EQ(PrefsStore::Open(File(), &error, &failure), nullptr);
        EXPECT_EQ(failure, PrefsOpenFailure::Damaged) << error;
        EXPECT_NE(error.find(File().string()), std::string::npos) << error;
        EXPECT_EQ(PrefsStore::OpenCopy(File(), &error, &failure), nullptr);
        EXPECT_EQ(failure, PrefsOpenFailure::Damaged) << error;
        EXPECT_EQ(testing::ReadBytes(File()), before);
    }
}

TEST_F(PrefsStoreTest, CopyReadsTheFileAndKeepsItsSetsToItself) {
    std::string error;
    PrefsOpenFailure failure = PrefsOpenFailure::None;
    // Nothing has been written yet, so there is no file to copy. That counts as Failed, not as
    // Damaged.
    EXPECT_EQ(PrefsStore::OpenCopy(File(), &error, &failure), nullptr);
    EXPECT_EQ(failure, PrefsOpenFailure::Failed);
    EXPECT_FALSE(fs::exists(File())) << "reading a missing store creates none";

    auto writer = OpenFile();
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->SetInt("currentLevel", 40));
    ASSERT_TRUE(writer->SetString("Player_Data", "{}"));

    // Read while the writer keeps its connection, as a second game would.
    auto copy = PrefsStore::OpenCopy(File(), &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->GetInt("currentLevel"), 40);
    EXPECT_EQ(copy->GetString("Player_Data"), "{}");
    // The copy accepts sets but keeps them in its own memory. From here the writer goes to 41 and
    // the copy stays at 80.
    ASSERT_TRUE(copy->SetInt("currentLevel", 80));
    EXPECT_EQ(copy->GetInt("currentLevel"), 80);
    ASSERT_TRUE(writer->SetInt("currentLevel", 41));
    EXPECT_EQ(copy->GetInt("currentLevel"), 80) << "the copy does not follow the file";

    // Both are closed first, so the 41 below can come only from the file, and a late write by the
    // copy would show as 80.
    copy.reset();
    writer.reset();
    EXPECT_EQ(OpenFile()->GetInt("currentLevel"), 41);
    EXPECT_EQ(log_->Lines().size(), 0u);
}

TEST_F(PrefsStoreTest, ReadOnlyAccessIsRefusedLikeAWriteProtectedFile) {
    // The temporary store is closed at the end of this statement, so the file exists and nobody
    // holds it when the next open asks for read-only access.
    ASSERT_TRUE(OpenFile()->SetInt("k", 1));
    std::string error;
    PrefsOpenFailure failure = PrefsOpenFailure::None;
    EXPECT_EQ(PrefsStore::Open(File(), &error, &failure, PrefsAccess::ReadOnly), nullptr);
    EXPECT_EQ(failure, PrefsOpenFailure::ReadOnly);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
}

TEST_F(PrefsStoreTest, ReadOnlyFileIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    {
        auto store = OpenFile();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("k", 1));
    }
    // The permissions are replaced, not added to, so the owner loses the right to write.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string error;
    PrefsOpenFailure failure = PrefsOpenFailure::None;
    EXPECT_EQ(PrefsStore::Open(File(), &error, &failure), nullptr);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(failure, PrefsOpenFailure::ReadOnly);
    // A file that Open refuses as read-only can still be read into a copy, which lets a run
    // continue with the saved values.
    auto copy = PrefsStore::OpenCopy(File(), &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->GetInt("k"), 1);
}

TEST_F(PrefsStoreTest, SetValueSurvivesAKilledProcess) {
    fs::create_directories(folder_);
    const fs::path file = File();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child calls Open itself instead of OpenFile, whose EXPECT would record a failure
        // only in the child's copy of the test program. The exit codes tell the parent what went
        // wrong: 2 for a failed open, 3 if the kill had no effect.
        auto store = PrefsStore::Open(file, nullptr);
        if (!store) _exit(2);
        store->SetInt("currentLevel", 12);
        store->SetFloat("volume", 0.3f);
        store->SetString("Player_Data", R"({"damage":3})");
        // No Save, no destructor, no exit handlers: the process ends right after the last set.
        raise(SIGKILL);
        _exit(3);
    }

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    // Another signal here would mean that the child crashed before or during its sets.
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = OpenFile();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("currentLevel"), 12);
    EXPECT_EQ(store->GetFloat("volume"), 0.3f);
    EXPECT_EQ(store->GetString("Player_Data"), R"({"damage":3})");
}

TEST_F(PrefsStoreTest, DatabaseErrorsAreLoggedWithTheKeyAndGiveDefaults) {
    auto store = OpenFile();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("money", 200));
    // The store is still open and loses its table, so every later call on it has to handle a
    // failing statement.
    ExecuteRaw(File(), "DROP TABLE prefs");

    EXPECT_EQ(store->GetInt("money", 8), 8);
    EXPECT_EQ(store->GetFloat("money", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("money", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("money"));
    EXPECT_FALSE(store->SetInt("money", 300));
    // This key appears in no other call of the test, so finding it in the log shows that a failed
    // set names its key.
    EXPECT_FALSE(store->SetString("Player_Data", "{}"));
    store->DeleteKey("money");
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    store->Save();

    EXPECT_TRUE(log_->Contains("'money'", LogLevel::Error));
    EXPECT_TRUE(log_->Contains("'Player_Data'", LogLevel::Error));
    EXPECT_TRUE(log_->Contains("no such table", LogLevel::Error));
    // Three reads, HasKey, two sets, DeleteKey, DeleteAll and Keys are nine calls that need the
    // table, and each must log at least one error. Save is not counted, so it need not add one.
    EXPECT_GE(log_->Count(LogLevel::Error), 9);
}

TEST_F(PrefsStoreTest, DamagedStoredValuesGiveDefaults) {
    {
        auto store = OpenFile();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("text in int", 1));
        ASSERT_TRUE(store->SetInt("too large", 1));
        ASSERT_TRUE(store->SetFloat("text in float", 1.0f));
        ASSERT_TRUE(store->SetString("number in string", "1"));
    }
    // Only the value column changes, so the rest of each row stays as the setters left it.
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold: cut down to an int it
    // would read as 0, not as the default 6.
    ExecuteRaw(File(),
               "UPDATE prefs SET value = 'abc' WHERE key IN ('text in int', 'text in float');"
               "UPDATE prefs SET value = 4294967296 WHERE key = 'too large';"
               "UPDATE prefs SET value = 42 WHERE key = 'number in string';");

    auto store = OpenFile();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("text in int", 6), 6);
    EXPECT_EQ(store->GetInt("too large", 6), 6);
    EXPECT_EQ(store->GetFloat("text in float", 6.0f), 6.0f);
    EXPECT_EQ(store->GetString("number in string", "six"), "six");
    // Four damaged values are read once each, so there is exactly one warning for each read.
    EXPECT_EQ(log_->Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log_->Contains("'too large'", LogLevel::Warning));
}

}  // namespace
}  // namespace engine
