/*
 * Feeds win-rate ranges to the field check of a level balance and compares the reported problem
 * with the field it should name. Each row changes a fresh balance, so problems cannot carry over
 * between rows.
 */
#include "game/combat/level_balance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sniper::testing {
namespace {

TEST(LevelBalanceTest, RangesThatCanNeverBeMetAreReportedAtTheirField) {
    struct Case {
        const char* name;
        std::function<void(LevelBalance&)> set;
        std::string path;  // empty: nothing to report
    };
    // Rates are fractions: 80 and -0.5 are reported, 0.95 is accepted. A minimum without a maximum
    // does not count as crossed, while 0.9 over 0.5 does and is reported once, at the minimum.
    const Case cases[] = {
        {"unset", [](LevelBalance&) {}, ""},
        {"a sound range", [](LevelBalance& b) { b._averageMinWinRate = 0.5f, b._averageMaxWinRate = 0.9f; },
         ""},
        {"a minimum alone", [](LevelBalance& b) { b._expertMinWinRate = 0.95f; }, ""},
        {"a percentage", [](LevelBalance& b) { b._noviceMinWinRate = 80; }, "/_noviceMinWinRate"},
        {"below zero", [](LevelBalance& b) { b._expertMaxWinRate = -0.5f; }, "/_expertMaxWinRate"},
        {"crossed", [](LevelBalance& b) { b._averageMinWinRate = 0.9f, b._averageMaxWinRate = 0.5f; },
         "/_averageMinWinRate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBalance balance;
        c.set(balance);
        engine::FieldProblems problems;
        balance.CheckFields(problems);
        if (c.path.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front().message;
        } else {
            // Stops here on a wrong count, because the next line reads the first element.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].jsonPath, c.path) << problems[0].message;
        }
    }
}

}  // namespace
}  // namespace sniper::testing
