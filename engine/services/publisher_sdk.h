#pragma once
// Stand-in for the publisher's SDK: the set-up call and the three mission analytics events.
// Each event is appended as one JSON line to "analytics.jsonl" in the player's data folder and
// written to the log; only the last few stay in memory, so a long run does not grow.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class PublisherSdk {
public:
    /// The SDK of the running world (its data folder comes from the world's options).
    static PublisherSdk& Get();

    void Initialize();
    bool IsInitialized() const { return initialized_; }
    /// `level` is the 1-based level number.
    void MissionStarted(int level);
    void MissionCompleted();
    void MissionFailed();

    /// Lines kept in memory; the file holds them all.
    static constexpr size_t kRecentLines = 16;
    /// The last kRecentLines lines written by this world, oldest first, for tests.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void Append(std::string line);

    bool initialized_ = false;
    std::vector<std::string> lines_;
};

}  // namespace engine
