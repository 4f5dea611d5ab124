/*
 * Opens the same data folder again and again and checks three things each time: whether the run
 * may save, which values it sees, and what was logged. Damaged files must be moved aside and
 * replaced, write-protected ones read into memory, and a folder that another game holds read
 * without saving. A DataFolderStore holds the folder for as long as it lives, so the tests use
 * inner blocks to end one before opening the next.
 */
#include "engine/storage/data_folder_store.h"

#include "engine/log/log.h"
#include "tests/engine/storage/damaged_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataFolderStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() /
                  (std::string("data_folder_store_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        Log::AddSink(log_);
    }
    void TearDown() override {
        Log::RemoveSink(log_);
        // With an error code the removal cannot throw out of TearDown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path File() const { return folder_ / kPreferencesFile; }

    /// Files in the folder whose names start with the store's damaged-copy prefix.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> copies;
        const std::string prefix = std::string(kPreferencesFile) + ".damaged-";
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            // Finding the prefix at position 0 means the name starts with it. The -wal and -shm
            // companions are skipped, so the result has one entry for each moved database.
            if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                copies.push_back(entry.path());
            }
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }

    fs::path folder_;
    std::shared_ptr<CaptureSink> log_ = std::make_shared<CaptureSink>();
};

TEST_F(DataFolderStoreTest, DamagedFileIsKeptAsideAndANewStoreSavesAgain) {
    for (const testing::DamagedFile& damaged : testing::DamagedFiles()) {
        SCOPED_TRACE(damaged.name);
        // Copies left from the previous kind of damage would break the count of exactly one below.
        fs::remove_all(folder_);
        damaged.write(File());
        const std::string bytes = testing::ReadBytes(File());
        // SQLite keeps its write-ahead log beside the database under the same name plus "-wal". A
        // stale log left there would sit next to the new store, so it has to move with the old
        // file.
        testing::WriteBytes(fs::path(File().string() + "-wal"), "stale log");
        log_->Clear();
        {
            DataFolderStore opened = OpenDataFolderStore(folder_);
            ASSERT_NE(opened.store, nullptr);
            EXPECT_TRUE(opened.saves);
            EXPECT_TRUE(opened.store->Keys().empty());
            ASSERT_TRUE(opened.store->SetInt("currentLevel", 3));
        }
        const std::vector<fs::path> copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(testing::ReadBytes(copies[0]), bytes);
        EXPECT_EQ(testing::ReadBytes(copies[0].string() + "-wal"), "stale log")
            << "the companion moves along";
        EXPECT_TRUE(log_->Contains(copies[0].filename().string(), LogLevel::Error));

        // The inner block has ended, so the first store no longer holds the folder and this open
        // may save again.
        DataFolderStore reopened = OpenDataFolderStore(folder_);
        EXPECT_TRUE(reopened.saves);
        EXPECT_EQ(reopened.store->GetInt("currentLevel"), 3) << "progress after the damage is kept";
    }
}

TEST_F(DataFolderStoreTest, ALaterDamagedFileNeverOverwritesAnEarlierCopy) {
    const std::vector<std::string> contents = {"first damaged file", "second damaged file", "third"};
    for (const std::string& text : contents) {
        // Overwrites the new store that the previous pass created, so each of the three passes
        // leaves one more copy.
        testing::WriteBytes(File(), text);
        DataFolderStore opened = OpenDataFolderStore(folder_);
        EXPECT_TRUE(opened.saves);
    }
    std::vector<std::string> kept;
    for (const fs::path& copy : DamagedCopies())
        kept.push_back(testing::ReadBytes(copy));
    // The contents are sorted, not the file names, so the check does not depend on how the copies
    // are named or numbered.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = contents;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

// Root is not stopped by file permissions, so the write-protection is also forced through the
// open; without root the real permissions are tried as well.
TEST_F(DataFolderStoreTest, WriteProtectedStoreIsReadAndTheRunToldItCannotSave) {
    {
        DataFolderStore opened = OpenDataFolderStore(folder_);
        ASSERT_TRUE(opened.store->SetInt("currentLevel", 12));
        ASSERT_TRUE(opened.store->SetString("Player_Data", R"({"Money":50})"));
    }
    const std::string bytes = testing::ReadBytes(File());
    // Runs for each way of write-protecting the store. It expects 12 at the start and sets 13, so
    // a second run would fail if the first had reached the file. A failed ASSERT leaves only this
    // lambda, and the permissions are still restored below.
    const auto check = [&](const DataFolderStoreOptions& options) {
        log_->Clear();
        DataFolderStore opened = OpenDataFolderStore(folder_, options);
        ASSERT_NE(opened.store, nullptr);
        EXPECT_FALSE(opened.saves);
        EXPECT_EQ(opened.store->GetInt("currentLevel"), 12);
        EXPECT_EQ(opened.store->GetString("Player_Data"), R"({"Money":50})");
        EXPECT_TRUE(log_->Contains("cannot save", LogLevel::Error));
        ASSERT_TRUE(opened.store->SetInt("currentLevel", 13)) << "the run plays on in memory";
        EXPECT_EQ(opened.store->GetInt("currentLevel"), 13);
        EXPECT_TRUE(DamagedCopies().empty());
    };
    check({.access = PrefsAccess::ReadOnly});
    if (geteuid() != 0) {
        fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        check({});
        fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
    }
    // The bytes are compared before the next line opens the store with normal access, since that
    // open is allowed to write.
    EXPECT_EQ(testing::ReadBytes(File()), bytes);
    EXPECT_EQ(OpenDataFolderStore(folder_).store->GetInt("currentLevel"), 12);
}

// A second game on the folder, in another process: it reads the progress, saves nothing, and
// the first game's progress is what the next run finds.
TEST_F(DataFolderStoreTest, AFolderInUseIsReadWithoutSavingUntilItsHolderEnds) {
    // The child sends one byte through this pipe once it holds the folder and has stored its
    // level, so the parent does not open too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    ASSERT_NE(first, -1);
    if (first == 0) {
        close(ready[0]);
        DataFolderStore opened = OpenDataFolderStore(folder_);
        // The child leaves with _exit, so it runs none of the test program's exit handlers. Code 2
        // means it could not open or set, code 3 that it could not signal.
        if (!opened.saves || !opened.store->SetInt("currentLevel", 40)) _exit(2);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        pause();  // holds the folder until killed
        _exit(0);
    }
    // With the parent's own write end closed, the read below returns 0 if the child dies early,
    // instead of blocking forever.
    close(ready[1]);
    // However the test ends, the first game does not outlive it.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            // A pid of 0 means the child has already been waited for. kill with 0 would signal the
            // whole process group, the test included.
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reaper{first};
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first game did not open its folder";
    close(ready[0]);

    {
        DataFolderStore second = OpenDataFolderStore(folder_);
        ASSERT_NE(second.store, nullptr);
        EXPECT_FALSE(second.saves);
        EXPECT_EQ(second.lock, nullptr);
        EXPECT_EQ(second.store->GetInt("currentLevel"), 40);
        EXPECT_TRUE(log_->Contains("in use by another running game", LogLevel::Error));
        EXPECT_TRUE(log_->Contains(std::to_string(first), LogLevel::Error)) << "names the holder";
        ASSERT_TRUE(second.store->SetInt("currentLevel", 80));
    }

    // SIGKILL runs no destructors, so the folder must become free without any help from its
    // holder.
    kill(first, SIGKILL);
    int status = 0;
    // Waiting makes sure the process is really gone before the folder is opened again.
    ASSERT_EQ(waitpid(first, &status, 0), first);
    reaper.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status)) << "first game exited with " << WEXITSTATUS(status);

    log_->Clear();
    DataFolderStore next = OpenDataFolderStore(folder_);
    EXPECT_TRUE(next.saves) << "a killed game gives the folder back";
    EXPECT_NE(next.lock, nullptr);
    // Still 40: the 80 set by the second game stayed in its memory.
    EXPECT_EQ(next.store->GetInt("currentLevel"), 40);
    EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(DataFolderStoreTest, TwoStoresOfOneProcessOnOneFolderAreTwoGames) {
    {
        // A lock that belongs to the process as a whole would let the second open through, so this
        // case needs its own test.
        DataFolderStore first = OpenDataFolderStore(folder_);
        ASSERT_TRUE(first.saves);
        DataFolderStore second = OpenDataFolderStore(folder_);
        EXPECT_FALSE(second.saves);
    }
    DataFolderStore third = OpenDataFolderStore(folder_);
    EXPECT_TRUE(third.saves);
}

}  // namespace
}  // namespace engine
