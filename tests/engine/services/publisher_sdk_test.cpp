/*
 * Plays one hundred levels through the shared SDK instance, then compares the lines written to the
 * world's data folder with the lines the SDK still holds in memory.
 */
#include "engine/services/publisher_sdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// A run of thousands of levels writes every event to the file and keeps only the last few.
TEST(PublisherSdkTest, EveryEventGoesToTheFileAndOnlyTheLastFewStayInMemory) {
    TestWorld world;
    engine::PublisherSdk& sdk = engine::PublisherSdk::Get();
    sdk.Initialize();
    constexpr int kLevels = 100;
    for (int level = 1; level <= kLevels; ++level) {
        sdk.MissionStarted(level);
        level % 2 ? sdk.MissionCompleted() : sdk.MissionFailed();
    }

    std::vector<std::string> written;
    std::ifstream file(world.DataDir() / "analytics.jsonl");
    for (std::string line; std::getline(file, line);)
        written.push_back(line);
    // One initialize line, then a start and an end line for each level: 1 + 2 * 100 = 201.
    ASSERT_EQ(written.size(), 1u + 2 * kLevels);
    EXPECT_NE(written.front().find("\"event\":\"initialize\""), std::string::npos) << written.front();
    EXPECT_NE(written[1].find("\"event\":\"mission_started\",\"level\":1,"), std::string::npos) << written[1];

    const std::vector<std::string>& kept = sdk.Lines();
    ASSERT_EQ(kept.size(), engine::PublisherSdk::kRecentLines);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), written.end() - static_cast<long>(kept.size())));
    // The last level is 100, and 100 % 2 is 0, so the run ends with a failed mission.
    EXPECT_NE(kept.back().find("\"event\":\"mission_failed\""), std::string::npos) << kept.back();
}

}  // namespace
}  // namespace sniper::testing
