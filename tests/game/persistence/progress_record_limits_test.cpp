// The progress record against values it cannot hold: money at the ends of int32, damage levels
// whose price no longer fits, and stored values that are no record at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/scene.h"
#include "engine/data/record_json.h"
#include "game/persistence/damage_upgrade_ui.h"
#include "game/persistence/player_data_controller.h"
#include "game/persistence/player_prefs.h"
#include "game/persistence/save_load_system.h"
#include "tests/game/persistence/damage_upgrade_fixture.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using Leveling::DamageUpgradeUI;
using Leveling::kMaxDamageLevel;
using Leveling::PlayerData;
using Leveling::PlayerDataController;
using Leveling::SaveLoadSystem;

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// Saves through SaveLoadSystem without a controller, so numbers outside the normal range are
// stored as given. Call it before building a Progress, which loads what it finds.
void StoreRecord(int32_t money, int32_t damage, int32_t level) {
    PlayerData data;
    data.Money = money;
    data.PlayerStats.DamageStat = {damage, level};
    SaveLoadSystem().Save(data);
}

// The controller with its upgrade button, loaded from what is stored.
struct Progress {
    // Runs one frame, so the record is loaded and the button painted when the constructor returns.
    // Both pointers belong to objects of the world's scene, so a Progress must not be used after
    // its world has gone.
    explicit Progress(TestWorld& world) {
        engine::Scene& scene = world.Scene();
        ui = &MakeDamageUpgradeButton(scene);
        controller = &scene.CreateObject("PlayerDataController").Add<PlayerDataController>();
        controller->_damageUpgradeUI = ui;
        world.Frames(1);
    }
    const Leveling::DamageStat& Stat() { return controller->Data().PlayerStats.DamageStat; }

    DamageUpgradeUI* ui;
    PlayerDataController* controller;
};

TEST(ProgressRecordLimitsTest, MoneyStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
    TestWorld world;
    StoreRecord(kInt32Max, 1, 1);
    Progress progress(world);
    // 2147483647 + 50 does not fit in int32, so the balance stays at the maximum, and it does so
    // again when the maximum itself is added.
    progress.controller->AddMoney(50);
    EXPECT_EQ(progress.controller->Money(), kInt32Max);
    progress.controller->AddMoney(kInt32Max);
    EXPECT_EQ(progress.controller->Money(), kInt32Max);
    EXPECT_EQ(SaveLoadSystem().Load()->Money, kInt32Max) << "the stored record holds it too";

    // 2147483647 - 2147483648 is exactly -1, which fits and is not clamped. The next sum, -1 -
    // 2147483648, lies one below the minimum and stops there.
    progress.controller->AddMoney(kInt32Min);
    EXPECT_EQ(progress.controller->Money(), -1);
    progress.controller->AddMoney(kInt32Min);
    EXPECT_EQ(progress.controller->Money(), kInt32Min);
    progress.controller->IncreaseDamage();  // unaffordable, so paid below the lowest balance
    EXPECT_EQ(progress.controller->Money(), kInt32Min);
    // The upgrade is granted even though the balance had no room left to pay for it.
    EXPECT_EQ(progress.controller->Damage(), 2);
}

TEST(ProgressRecordLimitsTest, StoredDamageOutsideItsRangeIsClampedAtLoad) {
    struct Case {
        int32_t damage, level;
        int32_t expectedDamage, expectedLevel;
    };
    // In range, one above the top, far above it, zero and negative. The range starts at 1, so 0
    // and -5 both load as 1.
    const Case cases[] = {
        {3, 3, 3, 3},
        {kMaxDamageLevel + 1, kMaxDamageLevel + 1, kMaxDamageLevel, kMaxDamageLevel},
        {kInt32Max, kInt32Max, kMaxDamageLevel, kMaxDamageLevel},
        {0, 0, 1, 1},
        {-5, kInt32Min, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.damage) + " at level " + std::to_string(c.level));
        TestWorld world;
        StoreRecord(0, c.damage, c.level);
        Progress progress(world);
        EXPECT_EQ(progress.Stat().Damage, c.expectedDamage);
        EXPECT_EQ(progress.Stat().Level, c.expectedLevel);
        EXPECT_EQ(progress.ui->_cost->text, std::to_string(c.expectedLevel * 200));
        // The warning is expected exactly when loading changed a value, so damage 3 at level 3 has
        // to load without one.
        const bool clamped = c.damage != c.expectedDamage || c.level != c.expectedLevel;
        EXPECT_EQ(world.Log().Contains("PlayerDataController", engine::LogLevel::Warning), clamped);
    }
}

TEST(ProgressRecordLimitsTest, AtTheHighestDamageLevelNothingIsSoldOrPaid) {
    TestWorld world;
    // One level below the top with the largest balance, so the last upgrade can be paid: it costs
    // 10737417 * 200 = 2147483400 and leaves 247.
    StoreRecord(kInt32Max, kMaxDamageLevel - 1, kMaxDamageLevel - 1);
    Progress progress(world);
    int changes = 0;
    progress.controller->OnDataChanged.Add(&changes, [&] { ++changes; });
    EXPECT_TRUE(progress.ui->_buy->interactable);
    progress.ui->_buy->onClick.Raise();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(progress.Stat().Level, kMaxDamageLevel);
    EXPECT_EQ(progress.Stat().Damage, kMaxDamageLevel);
    const int32_t money = progress.controller->Money();
    EXPECT_EQ(money, kInt32Max - (kMaxDamageLevel - 1) * 200);
    // The label still shows 10737418 * 200, the largest multiple of 200 that fits in int32. One
    // level more would need 2147483800, which is past 2147483647.
    EXPECT_EQ(progress.ui->_cost->text, "2147483600");
    EXPECT_FALSE(progress.ui->_buy->interactable) << "the last level is not for sale, whatever the money";

    // Here a direct call is refused, unlike one that merely lacks the money: level, balance and
    // event count stay as they were and a warning is logged.
    progress.controller->IncreaseDamage();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(progress.Stat().Level, kMaxDamageLevel);
    EXPECT_EQ(progress.controller->Money(), money);
    EXPECT_TRUE(world.Log().Contains("highest", engine::LogLevel::Warning));
}

// A damaged record used to be replaced at the next save, without a backup when it was not a
// text, and a second damaged record overwrote the first backup.
TEST(ProgressRecordLimitsTest, EveryDamagedRecordIsKeptAsItIsUnderItsOwnBackupKey) {
    TempDir dir;
    // Takes the damaging step as a generic parameter because each lambda passed in has its own
    // type. The step has to run before Progress is built, since the controller reads the stored
    // value then.
    const auto run = [&](auto storeDamage) {
        TestWorld world({.dataDir = dir.Path()});
        storeDamage();
        Progress progress(world);
        EXPECT_EQ(progress.controller->Money(), 0);
        EXPECT_TRUE(world.Log().Contains("Player_Data", engine::LogLevel::Error));
        // This save puts a good record over the damaged one, so each run has to damage the key
        // afresh.
        progress.controller->AddMoney(50);
        world.Shutdown();
    };
    // An int, a cut-off text and a float: the backup has to keep the type as well as the value,
    // which texts alone could not show.
    run([] { PlayerPrefs::SetInt(SaveLoadSystem::DataKey, 5); });
    run([] { PlayerPrefs::SetString(SaveLoadSystem::DataKey, "{\"Money\":"); });
    run([] { PlayerPrefs::SetFloat(SaveLoadSystem::DataKey, 2.5f); });

    TestWorld world({.dataDir = dir.Path()});
    // The first backup takes the plain key and later ones are numbered from 2, so three damaged
    // records fill three keys and a fourth must not exist.
    EXPECT_EQ(PlayerPrefs::TypeOf("Player_Data_corrupt"), engine::PrefsType::Int);
    EXPECT_EQ(PlayerPrefs::GetInt("Player_Data_corrupt", 0), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Player_Data_corrupt_2"), "{\"Money\":");
    EXPECT_EQ(PlayerPrefs::GetFloat("Player_Data_corrupt_3"), 2.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Player_Data_corrupt_4"));
    // Each run started again from 0 and added 50, so the stored balance is 50 and not 150.
    EXPECT_EQ(SaveLoadSystem().Load()->Money, 50);
}

TEST(ProgressRecordLimitsTest, AnEmptyStoredTextIsANewRecordWithoutABackup) {
    TestWorld world;
    PlayerPrefs::SetString(SaveLoadSystem::DataKey, "");
    Progress progress(world);
    EXPECT_EQ(progress.controller->Money(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveLoadSystem::CorruptDataKey));
    EXPECT_EQ(world.Log().Lines().size(), 0u);
}

}  // namespace
}  // namespace sniper::testing
