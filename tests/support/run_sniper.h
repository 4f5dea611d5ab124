#pragma once
// Runs the built sniper executable the way a player or a script starts it, for the tests of its
// command line.

#include <string>
#include <vector>

namespace sniper::testing {

struct SniperRun {
    int exitCode = -1;
    /// What the run printed: standard output, with standard error too when asked for.
    std::string output;
    /// The output split into lines.
    std::vector<std::string> lines;
    /// Standard error, when it did not join the output.
    std::string errors;
};

/// `binary arguments`, through the shell; standard error joins the output or is dropped.
SniperRun RunSniper(const std::string& binary, const std::string& arguments, bool withErrors);

}  // namespace sniper::testing
