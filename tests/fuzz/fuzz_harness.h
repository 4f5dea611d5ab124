#pragma once
// What every harness in this folder defines. The libFuzzer build links the entry point with
// libFuzzer's own main; the replay build links it with replay_main.cpp, which runs kept inputs
// and the seeds in the normal suite and writes the seed corpus for scripts/fuzz.sh.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace sniper::fuzz {

struct Seed {
    std::string name;  // file name in the seed corpus
    std::string bytes;
};

/// The harness's seed inputs, made from the shipped content or the engine's own writers.
std::vector<Seed> Seeds();

/// Stops the process so that the fuzzer keeps the input: a property of the code under test broke.
[[noreturn]] void Fail(const char* what);

/// The repository's content folder.
std::filesystem::path ContentDir();
/// The whole file, or empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
/// Every regular file under `folder` whose name ends in `extension`, sorted.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder,
                                              std::string_view extension);

}  // namespace sniper::fuzz
