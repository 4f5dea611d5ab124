/*
 * Checks CacheUtil, which keeps values in memory for one run on top of PlayerPrefs, and the trace
 * lines of PlayerPrefs itself. The first Get of a key and type reads the store and settles the
 * value; a Set changes both memory and store. Tests therefore write through PlayerPrefs to prepare
 * stored data before any Get, and call Restart to drop the memory and see what was really stored.
 * Bad numbers and values of another type lead to the default and a log line.
 */
#include "game/persistence/cache_util.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/storage/preferences.h"
#include "game/persistence/player_prefs.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

class CacheUtilTest : public ::testing::Test {
protected:
    // Ends the run and starts the game again on the same data folder.
    void Restart() {
        // Shutdown returns the data folder and has to come before the reset. The old world is gone
        // before a new one opens the same folder.
        auto dir = tw->Shutdown();
        tw.reset();
        tw = std::make_unique<TestWorld>(TestWorldOptions{.dataDir = dir});
        // Remembered so that the destructor can delete the folder once the test is over.
        owned = dir;
    }
    ~CacheUtilTest() override {
        // The world goes first, so that nothing still uses the folder while it is removed. Without
        // a Restart the path is empty and there is nothing to delete here.
        tw.reset();
        if (!owned.empty()) std::filesystem::remove_all(owned);
    }

    // Held by pointer so that Restart can end one world and build the next within a test.
    std::unique_ptr<TestWorld> tw = std::make_unique<TestWorld>();
    std::filesystem::path owned;
};

TEST_F(CacheUtilTest, FirstGetOfARunDecidesTheValue) {
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200);
    // The default of the first Get is now the value for this run, so the 8000 is ignored.
    EXPECT_EQ(CacheUtil::Get("money", 8000.0), 200);
    EXPECT_FALSE(PlayerPrefs::HasKey("money")) << "a Get writes nothing";
    Restart();
    EXPECT_EQ(CacheUtil::Get("money", 8000.0), 8000) << "the next run reads the store again";
}

TEST_F(CacheUtilTest, SetWritesThroughAtOnceAndIsReadBackNextRun) {
    CacheUtil::Set("money", 12.5);
    CacheUtil::Set("money", 1234567.125);
    CacheUtil::Set("name", "Sniper");
    CacheUtil::Set("currentLevel", 7);
    CacheUtil::Set("volume", 0.25f);
    CacheUtil::Set("isVibration", false);
    EXPECT_EQ(CacheUtil::Get("money", 0.0), 1234567.125);
    // A double is stored as text; the ten digits of this one fit the fifteen kept, so it comes
    // back unchanged.
    EXPECT_EQ(PlayerPrefs::GetString("money"), "1234567.125");
    // The default of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("isVibration", 9), 0);
    Restart();
    EXPECT_EQ(CacheUtil::Get("money", 0.0), 1234567.125);
    EXPECT_EQ(CacheUtil::Get("name", ""), "Sniper");
    EXPECT_EQ(CacheUtil::Get("currentLevel", 0), 7);
    EXPECT_EQ(CacheUtil::Get("volume", 1.0f), 0.25f);
    EXPECT_EQ(CacheUtil::Get("isVibration", true), false);
}

TEST_F(CacheUtilTest, BoolsAreStoredAsIntsAndAnyNonZeroIntIsTrue) {
    CacheUtil::Set("flag", true);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    // Written past CacheUtil and before its first Get of the key, so that the Get has to read the
    // store.
    PlayerPrefs::SetInt("five", 5);
    PlayerPrefs::SetInt("zero", 0);
    EXPECT_TRUE(CacheUtil::Get("five", false));
    EXPECT_FALSE(CacheUtil::Get("zero", true));
    EXPECT_TRUE(CacheUtil::Get("missing", true));
}

TEST_F(CacheUtilTest, DoubleTextKeepsFifteenSignificantDigitsInOneNumberStyle) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is really 0.30000000000000004, but fifteen digits give "0.3". A double can
    // therefore come back from the store slightly different from the one that was set.
    const Case cases[] = {{12.5, "12.5"},  {200, "200"},       {-0.75, "-0.75"},
                          {1e20, "1e+20"}, {0.1 + 0.2, "0.3"}, {123456789.123456789, "123456789.123457"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CacheUtil::DoubleToText(c.value), c.text);
        EXPECT_EQ(CacheUtil::ParseDouble(c.text), std::stod(c.text));
    }
    // The whole text has to be a number with a decimal point. "7 coins" is refused, although
    // std::stod would accept its leading 7.
    EXPECT_EQ(CacheUtil::ParseDouble("12,5"), std::nullopt);
    EXPECT_EQ(CacheUtil::ParseDouble(""), std::nullopt);
    EXPECT_EQ(CacheUtil::ParseDouble("7 coins"), std::nullopt);
}

TEST_F(CacheUtilTest, DamagedDoubleTextFallsBackToTheDefaultWithAnError) {
    PlayerPrefs::SetString("money", "lots");
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200);
    EXPECT_TRUE(tw->Log().Contains("\"money\"", engine::LogLevel::Error));

    // Texts that parse as numbers but are none: taken in, NaN would stay the balance for good.
    for (const char* text : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e999"}) {
        // Each text needs its own key, because the first Get of a key settles its value for the
        // run.
        const std::string key = std::string("money ") + text;
        PlayerPrefs::SetString(key, text);
        EXPECT_EQ(CacheUtil::Get(key, 200.0), 200) << text;
        EXPECT_TRUE(tw->Log().Contains("\"" + key + "\" is not a number", engine::LogLevel::Error)) << text;
    }
    // A float is stored as a float, not as text, so infinity can reach the store directly and is
    // caught on reading.
    PlayerPrefs::SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(CacheUtil::Get("volume", 0.5f), 0.5f);
    EXPECT_TRUE(tw->Log().Contains("\"volume\" is not a number", engine::LogLevel::Error));
}

TEST_F(CacheUtilTest, NumbersThatAreNoneAreNotStored) {
    CacheUtil::Set("money", 250.0);
    // A refused Set leaves both the memory and the store at the last good value, 250. The two bad
    // doubles and the bad float make up the three errors counted below.
    CacheUtil::Set("money", std::numeric_limits<double>::quiet_NaN());
    CacheUtil::Set("money", -std::numeric_limits<double>::infinity());
    CacheUtil::Set("volume", 0.25f);
    CacheUtil::Set("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(CacheUtil::Get("money", 0.0), 250);
    EXPECT_EQ(PlayerPrefs::GetString("money"), "250");
    EXPECT_EQ(CacheUtil::Get("volume", 0.0f), 0.25f);
    EXPECT_EQ(tw->Log().Count(engine::LogLevel::Error), 3);
}

// A value of another type under a key falls back to the default, and the log says which key,
// what it holds, what was wanted and which default is used instead.
TEST_F(CacheUtilTest, AValueOfAnotherTypeFallsBackToTheDefaultWithOneWarning) {
    PlayerPrefs::SetInt("money", 5000);
    PlayerPrefs::SetString("currentLevel", "7");
    PlayerPrefs::SetString("isVibration", "0");
    PlayerPrefs::SetInt("volume", 1);
    // The stored int 5000 is not converted: doubles are kept as text, so an int under the key
    // counts as another type.
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200);
    EXPECT_EQ(CacheUtil::Get("currentLevel", 0), 0);
    EXPECT_EQ(CacheUtil::Get("isVibration", true), true) << "a text is not the stored bool";
    EXPECT_EQ(CacheUtil::Get("volume", 0.5f), 0.5f);
    std::vector<std::string> warnings;
    for (const auto& line : tw->Log().Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
        warnings.push_back(line.text);
    }
    // Comparing the whole list also proves one warning per Get, in the order of the calls. The
    // defaults appear in their stored form: 200 as a quoted text and true as 1.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Preferences: 'money' holds an int, not a string; using \"200\"",
                            "Preferences: 'currentLevel' holds a string, not an int; using 0",
                            "Preferences: 'isVibration' holds a string, not an int; using 1",
                            "Preferences: 'volume' holds an int, not a float; using 0.5",
                        }));
}

TEST_F(CacheUtilTest, DeletedKeyKeepsItsCachedValueUntilTheNextRun) {
    CacheUtil::Set("currentLevel", 4);
    // Removes only the stored value. The 4 in memory still answers until Restart drops it, and
    // then the default applies.
    PlayerPrefs::DeleteKey("currentLevel");
    EXPECT_EQ(CacheUtil::Get("currentLevel", 0), 4);
    Restart();
    EXPECT_EQ(CacheUtil::Get("currentLevel", 0), 0);
}

TEST_F(CacheUtilTest, EachValueTypeHasItsOwnEntryForAKey) {
    CacheUtil::Set("shared", 3);
    // There is no double in memory for this key yet, so the store is read; it holds an int, and
    // the default of 9.5 is used.
    EXPECT_EQ(CacheUtil::Get("shared", 9.5), 9.5) << "the int was stored as an int, not as text";
    // Replaces what is stored under the key, but the int kept in memory stays 3.
    CacheUtil::Set("shared", 1.5);
    EXPECT_EQ(CacheUtil::Get("shared", 0), 3) << "the int entry does not see the double's change";
}

TEST_F(CacheUtilTest, TraceLinesAreRedAndWrittenBeforeTheCallOnlyWithTheSwitch) {
    CacheUtil::Set("money", 5);
    // With the switch off a call leaves no line in the log, yet it still does its work.
    EXPECT_TRUE(tw->Log().Lines().empty());
    EXPECT_EQ(engine::Preferences().GetInt("money"), 5) << "the call reached the store";

    PlayerPrefs::SetShowPlayerPrefs(true);
    PlayerPrefs::SetInt("money", 6);
    // The trace shows the arguments, not the result: this line reads "money,1" although 6 is
    // stored.
    PlayerPrefs::GetInt("money", 1);
    PlayerPrefs::GetString("name", "none");
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::HasKey("money");
    PlayerPrefs::DeleteKey("money");
    PlayerPrefs::Save();
    std::vector<std::string> texts;
    for (const auto& line : tw->Log().Lines())
        texts.push_back(line.text);
    // One line per call, in call order. The line for DeleteKey leaves out the key.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "<color=#FF0000>PlayerPrefs: PP.SetInt(money,6)</color>",
                         "<color=#FF0000>PlayerPrefs: PP.GetInt(money,1)</color>",
                         "<color=#FF0000>PlayerPrefs: PP.GetString(name,none)</color>",
                         "<color=#FF0000>PlayerPrefs: PP.SetFloat(volume,0.5)</color>",
                         "<color=#FF0000>PlayerPrefs: PP.HasKey(money)</color>",
                         "<color=#FF0000>PlayerPrefs: PP.DeleteKey()</color>",
                         "<color=#FF0000>PlayerPrefs: PP.Save()</color>",
                     }));
}

}  // namespace
}  // namespace sniper::testing
