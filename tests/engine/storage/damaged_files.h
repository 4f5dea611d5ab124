/*
 * Each DamagedFile pairs a name for test traces with a function that writes one unusable store at
 * a given path. Some are raw bytes, some are real stores cut or overwritten afterwards, and some
 * are valid databases with tables of another shape.
 */
#pragma once
// Store files as a damaged disk, a killed copy or a wrong data folder leave them, for the tests of
// opening the store.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/prefs_store.h"

namespace engine::testing {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Goes to SQLite directly instead of through PrefsStore, so the file can hold tables the store did
// not create.
inline void ExecuteOn(const std::filesystem::path& file, const char* sql) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

/// A store of several pages, so a cut file loses rows the first page points to.
inline void WriteLargeStore(const std::filesystem::path& file) {
    auto store = PrefsStore::Open(file, nullptr);
    // 200 values of 100 characters make 20,000 bytes, more than one SQLite page of the default
    // 4096 bytes can hold.
    for (int i = 0; i < 200; ++i)
        store->SetString("key " + std::to_string(i), std::string(100, 'a' + i % 26));
}

struct DamagedFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
};

inline std::vector<DamagedFile> DamagedFiles() {
    return {
        {"garbage", [](const auto& file) { WriteBytes(file, "this is a text file, not a store\n"); }},
        {"truncated",
         [](const auto& file) {
             WriteLargeStore(file);
             // The store was closed when WriteLargeStore returned, so nothing holds the file while
             // it is cut.
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
        {"scribbled header",
         [](const auto& file) {
             WriteLargeStore(file);
             std::string bytes = ReadBytes(file);
             // A SQLite file starts with a 16-byte signature. The replacement is 16 characters
             // too, so everything after it keeps its offset.
             bytes.replace(0, 16, "not the header!!");
             WriteBytes(file, bytes);
         }},
        {"foreign prefs table",
         [](const auto& file) {
             ExecuteOn(file, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 1)");
         }},
        {"another program's database",
         [](const auto& file) { ExecuteOn(file, "CREATE TABLE scores(player TEXT, points INTEGER)"); }},
    };
}

}  // namespace engine::testing
