/*
 * Runs a command line through the shell, collects its output until the pipe closes, then turns the
 * exit status, lines and separate error text into one result.
 */
#include "tests/support/run_sniper.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace sniper::testing {

namespace {
// Together with the process id, this keeps error file names distinct across calls and across test
// processes running in parallel.
int& RunCounter() {
    static int count = 0;
    return count;
}
}  // namespace

SniperRun RunSniper(const std::string& binary, const std::string& arguments, bool withErrors) {
    // Kept apart, standard error still tells why a run failed.
    const std::filesystem::path errors =
        std::filesystem::temp_directory_path() /
        ("sniper-run-errors-" + std::to_string(getpid()) + "-" + std::to_string(++RunCounter()));
    const std::string command = binary + " " + arguments + (withErrors ? " 2>&1" : " 2>" + errors.string());
    SniperRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    // Drained before pclose, so a child with much output cannot block on a full pipe. The buffer
    // has no terminator, hence the explicit length.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream stream(run.output);
    // "a\nb\n" gives two lines, with no empty third.
    for (std::string line; std::getline(stream, line);)
        run.lines.push_back(line);
    if (!withErrors) {
        std::ifstream file(errors);
        run.errors.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        std::error_code ignored;
        std::filesystem::remove(errors, ignored);
    }
    return run;
}

}  // namespace sniper::testing
