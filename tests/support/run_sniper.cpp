#include "tests/support/run_sniper.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace sniper::testing {

SniperRun RunSniper(const std::string& binary, const std::string& arguments, bool withErrors) {
    const std::string command = binary + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    SniperRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream stream(run.output);
    for (std::string line; std::getline(stream, line);)
        run.lines.push_back(line);
    return run;
}

}  // namespace sniper::testing
