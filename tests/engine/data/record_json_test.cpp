/*
 * Checks the conversion of reflected records to JSON text and back. Reflect lists the fields, and
 * both directions go through that list, so names and order in the text follow from it. Reading
 * fills an existing record: absent fields keep what they had, and a failed read leaves the record
 * as it was. References to scene objects are written as instance ids, and finding them again needs
 * the object to be alive, while assets are written without an identity.
 */
#include "engine/data/record_json.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

// The shape of the player's progress record.
struct DamageStatRecord {
    int32_t Damage = 1;
    int32_t Level = 1;
    void Reflect(engine::Fields& f) {
        f("Damage", Damage);
        f("Level", Level);
    }
};
struct PlayerStatsRecord {
    DamageStatRecord DamageStat;
    void Reflect(engine::Fields& f) { f("DamageStat", DamageStat); }
};
// Has no named values on purpose of the tests below, which build it from plain numbers; in the
// text it is an integer.
enum class SkinStatus : int32_t {};
struct Skin {
    engine::Ref<engine::SceneObject> RifleModel;
    SkinStatus Status{};
    void Reflect(engine::Fields& f) {
        f("RifleModel", RifleModel);
        f("Status", Status);
    }
};
struct SkinManager {
    std::vector<Skin> _skins;
    void Reflect(engine::Fields& f) { f("_skins", _skins); }
};
// The tests compare whole texts, so changing the order of the calls in Reflect changes the
// expected strings too.
struct PlayerData {
    PlayerStatsRecord PlayerStats;
    SkinManager RifleSkinManager;
    int32_t Money = 0;
    void Reflect(engine::Fields& f) {
        f("PlayerStats", PlayerStats);
        f("RifleSkinManager", RifleSkinManager);
        f("Money", Money);
    }
};

// One field for each kind of value the format has to carry. Some values are chosen to be awkward:
// quotes inside a string, an integer beyond 32 bits, and decimals that have no exact binary form.
struct Everything {
    bool flag = true;
    int64_t big = -(1ll << 40);
    float ratio = 0.1f;
    double precise = 0.1;
    std::string name = "a \"quoted\" name";
    engine::Vec2 size{1.5f, 2};
    engine::Vec3 at{1, 2, 3};
    engine::Vec4 bounds{1, 2, 3, 4};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color tint{1, 0.5f, 0.25f, 1};
    engine::Curve curve = engine::Curve::Linear(0, 0, 1, 2);
    engine::AssetRef<Note> note;
    // The second weight is small enough to be written with an exponent.
    std::vector<float> weights{0.3f, 1e-7f};
    void Reflect(engine::Fields& f) {
        f("flag", flag);
        f("big", big);
        f("ratio", ratio);
        f("precise", precise);
        f("name", name);
        f("size", size);
        f("at", at);
        f("bounds", bounds);
        f("turn", turn);
        f("tint", tint);
        f("curve", curve);
        f("note", note);
        f("weights", weights);
    }
};

using RecordJsonTest = DataTest;

TEST_F(RecordJsonTest, ProgressRecordTextIsExact) {
    PlayerData data;
    // A record with default values is still written in full, and an empty list appears as [].
    EXPECT_EQ(
        engine::ToRecordJson(data),
        R"({"PlayerStats":{"DamageStat":{"Damage":1,"Level":1}},"RifleSkinManager":{"_skins":[]},"Money":0})");
    data.PlayerStats.DamageStat = {2, 2};
    const std::string text = engine::ToRecordJson(data);
    EXPECT_EQ(
        text,
        R"({"PlayerStats":{"DamageStat":{"Damage":2,"Level":2}},"RifleSkinManager":{"_skins":[]},"Money":0})");

    PlayerData read;
    ASSERT_TRUE(engine::FromRecordJson(text, read));
    EXPECT_EQ(read.PlayerStats.DamageStat.Damage, 2);
    EXPECT_EQ(read.PlayerStats.DamageStat.Level, 2);
}

TEST_F(RecordJsonTest, ObjectReferencesAreWrittenAsInstanceIdsAndFoundAgain) {
    engine::SceneObject& rifle = Scene().CreateObject("Rifle");
    PlayerData data;
    data.RifleSkinManager._skins = {Skin{&rifle, SkinStatus{2}}, Skin{nullptr, SkinStatus{0}}};
    const std::string text = engine::ToRecordJson(data);
    // Doubled braces are single ones in the text, and the one placeholder takes the rifle's id.
    // The null reference is written as id 0.
    EXPECT_EQ(text,
              fmt::format(R"({{"PlayerStats":{{"DamageStat":{{"Damage":1,"Level":1}}}},"RifleSkinManager":)"
                          R"({{"_skins":[{{"RifleModel":{{"instanceID":{}}},"Status":2}},)"
                          R"({{"RifleModel":{{"instanceID":0}},"Status":0}}]}},"Money":0}})",
                          rifle.InstanceId()));
    PlayerData read;
    ASSERT_TRUE(engine::FromRecordJson(text, read));
    ASSERT_EQ(read.RifleSkinManager._skins.size(), 2u);
    EXPECT_EQ(read.RifleSkinManager._skins[0].RifleModel, &rifle);
    EXPECT_EQ(read.RifleSkinManager._skins[0].Status, SkinStatus{2});
    EXPECT_FALSE(read.RifleSkinManager._skins[1].RifleModel);

    // The text still holds the old id. The read must succeed all the same and replace the
    // reference found before with null.
    engine::DestroyNow(rifle);
    ASSERT_TRUE(engine::FromRecordJson(text, read));
    EXPECT_FALSE(read.RifleSkinManager._skins[0].RifleModel)
        << "an id of an object that is gone reads as null";
}

TEST_F(RecordJsonTest, EveryKindRoundTrips) {
    Everything value;
    value.turn = glm::normalize(engine::Quat(0.5f, 0.5f, 0.5f, 0.5f));
    value.note = engine::AssetRef<Note>(std::make_shared<Note>());
    const std::string text = engine::ToRecordJson(value);
    // Floats are written with the shortest digits that read back as the same float. Widened to
    // double first, 0.1f would come out as 0.10000000149011612.
    EXPECT_NE(text.find(R"("ratio":0.1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("precise":0.1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("weights":[0.3,1e-07])"), std::string::npos) << text;
    // Whole numbers in float fields keep a decimal point, so 2 is written as 2.0.
    EXPECT_NE(text.find(R"("size":{"x":1.5,"y":2.0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0})"), std::string::npos) << text;
    // The value does hold a note here, yet it is written with the same id 0 as a null reference.
    EXPECT_NE(text.find(R"("note":{"instanceID":0})"), std::string::npos) << text;

    Everything read;
    // A new record starts with the same values as the one written, so they are changed first;
    // otherwise a field that was never read would go unnoticed. The turn needs no change, as the
    // written one already differs from the default.
    read.flag = false;
    read.big = 0;
    read.ratio = 0;
    read.precise = 0;
    read.name.clear();
    read.size = read.at = {};
    read.bounds = {};
    read.tint = {};
    read.curve = {};
    read.weights.clear();
    read.note = engine::AssetRef<Note>(std::make_shared<Note>());
    // Remembers the reader's own note, which is a different object from the one in the written
    // value.
    auto keptNote = read.note;
    ASSERT_TRUE(engine::FromRecordJson(text, read));
    EXPECT_EQ(read.flag, value.flag);
    EXPECT_EQ(read.big, value.big);
    EXPECT_EQ(read.ratio, value.ratio);
    EXPECT_EQ(read.precise, value.precise);
    EXPECT_EQ(read.name, value.name);
    EXPECT_EQ(read.size, value.size);
    EXPECT_EQ(read.at, value.at);
    EXPECT_EQ(read.bounds, value.bounds);
    EXPECT_EQ(read.turn, value.turn);
    EXPECT_EQ(read.tint, value.tint);
    EXPECT_EQ(read.curve, value.curve);
    EXPECT_EQ(read.weights, value.weights);
    EXPECT_EQ(read.note, keptNote) << "an asset has no identity in the text; the reader keeps its own";
}

TEST_F(RecordJsonTest, MissingFieldsKeepTheirValuesAndUnknownOnesAreIgnored) {
    PlayerData data;
    data.Money = 50;
    ASSERT_TRUE(engine::FromRecordJson(R"({"PlayerStats":{"DamageStat":{"Level":4}},"Bonus":3})", data));
    // Money is absent from the text, and so is Damage inside a record that is present: the rule
    // holds at each level, not just at the top.
    EXPECT_EQ(data.Money, 50);
    EXPECT_EQ(data.PlayerStats.DamageStat.Damage, 1);
    EXPECT_EQ(data.PlayerStats.DamageStat.Level, 4);
}

TEST_F(RecordJsonTest, BadTextFailsAndLeavesTheRecordUnchanged) {
    // Several texts set Money to 7 before the bad part, so a reader that stored fields as it went
    // would be caught. 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits. A
    // wrong type at the top is reported at "/".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Money":7,"PlayerStats":{"DamageStat":{"Damage":"x"}}})",
         R"(/PlayerStats/DamageStat/Damage: expected a 32-bit integer, got "x")"},
        {R"({"Money":7,"RifleSkinManager":{"_skins":[{"Status":1},{"RifleModel":5}]}})",
         R"(/RifleSkinManager/_skins/1/RifleModel: expected {"instanceID": n}, got 5)"},
        {R"({"Money":4294967296})", "/Money: expected a 32-bit integer, got 4294967296"},
        {R"([1, 2])", "/: expected an object, got [1,2]"},
        {R"({"Money":7,)", "malformed JSON: "},
        {"", "malformed JSON: "},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        PlayerData data;
        data.Money = 3;
        // One skin in the list makes a changed length visible, since the second text holds two.
        data.RifleSkinManager._skins.resize(1);
        std::string error;
        EXPECT_FALSE(engine::FromRecordJson(text, data, &error));
        // Compares only the start of the error, because the malformed cases give just the fixed
        // prefix and leave the parser's wording open.
        EXPECT_EQ(error.substr(0, std::string_view(message).size()), message);
        // Writing the record out again compares all its fields at once, the list included.
        EXPECT_EQ(engine::ToRecordJson(data),
                  R"({"PlayerStats":{"DamageStat":{"Damage":1,"Level":1}},"RifleSkinManager":)"
                  R"({"_skins":[{"RifleModel":{"instanceID":0},"Status":0}]},"Money":3})");
    }
}

TEST_F(RecordJsonTest, DeeplyNestedTextFailsWithoutBeingRead) {
    const std::string text = R"({"Money": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    PlayerData data;
    data.Money = 3;
    std::string error;
    EXPECT_FALSE(engine::FromRecordJson(text, data, &error));
    // The full path has a step for each level down to the limit, so only its start is checked, and
    // the failure output is cut to 100 characters.
    EXPECT_EQ(error.substr(0, 9), "/Money/0/") << error.substr(0, 100);
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(0, 100);
    EXPECT_EQ(data.Money, 3);
}

TEST_F(RecordJsonTest, ComponentsAreRecordsToo) {
    engine::SceneObject& object = Scene().CreateObject("Holder");
    auto& health = object.Add<Health>();
    health._maxHP = 9;
    health._steps = {1, 2};
    const std::string text = engine::ToRecordJson(health);
    // The first 41 characters end inside the next key. They show that the text starts directly
    // with the reflected fields, in order, and that a zero float is written as 0.0.
    EXPECT_EQ(text.substr(0, 41), R"({"_maxHP":9,"_regen":0.0,"_label":"","_mo)");

    // The object owns its components through pointers, so adding a second one doesn't invalidate
    // the reference to the first.
    auto& other = object.Add<Health>();
    ASSERT_TRUE(engine::FromRecordJson(text, other));
    EXPECT_EQ(other._maxHP, 9);
    EXPECT_EQ(other._steps, health._steps);

    // Both _maxHP and the first step are valid and come before the bad element, but neither may
    // reach the component.
    EXPECT_FALSE(engine::FromRecordJson(R"({"_maxHP":1,"_steps":[3,"x"]})", other));
    EXPECT_EQ(other._maxHP, 9);
    EXPECT_EQ(other._steps, health._steps);
}

}  // namespace
}  // namespace sniper::testing
