// Runs a harness without libFuzzer: every file named (folders: every file inside), and with
// --seeds every seed too. --write-seeds DIR writes the seed corpus instead.
//
//   scene_file_replay --seeds tests/fuzz/regressions/scene_file
//   scene_file_replay --write-seeds build/fuzz/seeds/scene_file

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_harness.h"

namespace {

namespace fs = std::filesystem;

// An exact-size heap copy, as libFuzzer hands it over, so a read past the end is caught.
void Run(const std::string& bytes) {
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

int WriteSeeds(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    int written = 0;
    for (const sniper::fuzz::Seed& seed : sniper::fuzz::Seeds()) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).c_str());
            return 1;
        }
        ++written;
    }
    std::printf("wrote %d seeds to %s\n", written, folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool seeds = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write-seeds") == 0 && i + 1 < argc) return WriteSeeds(argv[i + 1]);
        if (std::strcmp(argv[i], "--seeds") == 0) {
            seeds = true;
        } else if (fs::is_directory(argv[i])) {
            for (const fs::path& file : sniper::fuzz::FilesUnder(argv[i], "")) {
                if (file.filename().string().front() != '.') inputs.push_back(file);  // .gitkeep
            }
        } else if (fs::exists(argv[i])) {
            inputs.push_back(argv[i]);
        } else {
            // A harness without kept inputs has no folder yet.
            std::printf("no inputs at %s\n", argv[i]);
        }
    }
    int count = 0;
    if (seeds) {
        for (const sniper::fuzz::Seed& seed : sniper::fuzz::Seeds()) {
            Run(seed.bytes);
            ++count;
        }
    }
    for (const fs::path& file : inputs) {
        std::printf("replaying %s\n", file.c_str());
        std::fflush(stdout);
        Run(sniper::fuzz::ReadFileBytes(file));
        ++count;
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
