/*
 * Shared helpers for the harnesses and the replay program: finding content, loading files whole
 * and ending the process on a broken property. FilesUnder gives sorted paths, and ReadFileBytes
 * turns one of them into input bytes.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/fuzz/fuzz_harness.h"
#include "tests/support/test_world.h"

namespace sniper::fuzz {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

std::filesystem::path ContentDir() {
    return sniper::testing::ContentDir();
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder,
                                              std::string_view extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty list.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().string().ends_with(extension)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps seeds and replays in one order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace sniper::fuzz
