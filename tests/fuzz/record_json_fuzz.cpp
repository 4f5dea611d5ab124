// The plain-record reader on text that is the input, into the game's progress record and into
// a record holding every field kind. Whatever it reads must write back as text that reads
// again into the same record; text it refuses must leave the record as it was.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/record_json.h"
#include "engine/loop/world.h"
#include "game/persistence/player_data.h"
#include "tests/fuzz/fuzz_harness.h"

namespace sniper::fuzz {

namespace {

// An asset type without data, there so that Everything can hold an asset reference.
class Note : public engine::Asset {};

// The gap between 0 and 3 leaves numbers that fit the one-byte storage but name no enumerator.
enum class Mood : int8_t { Calm = 0, Angry = 3 };

// A record nested in a list, with a reference and a list of its own, so reading has to recurse
// through both.
struct Leg {
    engine::Vec3 at{0, 0, 0};
    float wait = 0;
    engine::Ref<engine::SceneObject> marker;
    std::vector<int32_t> steps;
    void Reflect(engine::Fields& f) {
        f("at", at);
        f("wait", wait);
        f("marker", marker);
        f("steps", steps);
    }
};

// The fields start with recognisable values, mostly not zero, so that refused text which had
// already overwritten one shows up when Check compares the record before and after.
struct Everything {
    bool flag = true;
    int32_t count = 7;
    // This is -1099511627776, which does not fit in 32 bits, so a reader or writer that narrows it
    // would lose the value.
    int64_t big = -(int64_t{1} << 40);
    // 0.1 has no exact binary form, so the float and the double below depend on rounding when they
    // are written and read.
    float ratio = 0.1f;
    double precise = 0.1;
    std::string name = "name";
    Mood mood = Mood::Angry;
    engine::Vec2 size{1.5f, 2};
    engine::Vec3 position{1, 2, 3};
    engine::Vec4 bounds{1, 2, 3, 4};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color tint{1, 0.5f, 0.25f, 1};
    engine::Curve curve = engine::Curve::Linear(0, 0, 1, 2);
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> pivot;
    engine::AssetRef<Note> note;
    std::vector<Leg> legs{Leg{}};
    std::vector<std::string> labels{"a", "b"};
    // Check sees a record only through its text, so a field missing from this list is neither read
    // nor compared.
    void Reflect(engine::Fields& f) {
        f("flag", flag);
        f("count", count);
        f("big", big);
        f("ratio", ratio);
        f("precise", precise);
        f("name", name);
        f("mood", mood);
        f("size", size);
        f("position", position);
        f("bounds", bounds);
        f("turn", turn);
        f("tint", tint);
        f("curve", curve);
        f("target", target);
        f("pivot", pivot);
        f("note", note);
        f("legs", legs);
        f("labels", labels);
    }
};

// Live objects that an {"instanceID": n} may name (ids count from 1 in each world).
engine::World& TheWorld() {
    static engine::World* world = [] {
        // Built on the first call and kept for the whole process, so an id names the same object
        // for every input.
        static engine::World made;
        engine::Scene& scene = made.GetScene();
        engine::SceneObject& rifle = scene.CreateObject("Rifle");
        scene.CreateObject("Scope").GetTransform().SetParent(&rifle.GetTransform());
        return &made;
    }();
    return *world;
}

// Takes the record by value, so the caller's copy stays as it was. Records are compared as text,
// which needs no equality operator and also works for NaN, which never equals itself. The input is
// not compared with the written text, because it may differ in spacing or leave fields out.
template <class T>
void Check(std::string_view text, T record) {
    const std::string before = engine::ToRecordJson(record);
    if (!engine::FromRecordJson(text, record)) {
        if (engine::ToRecordJson(record) != before) Fail("refused text changed the record");
        return;
    }
    const std::string written = engine::ToRecordJson(record);
    // Starts from the defaults and not from the record, so a changed value that the writer left
    // out cannot pass unnoticed.
    T again{};
    if (!engine::FromRecordJson(written, again)) Fail("the written text of a record cannot be read back");
    if (engine::ToRecordJson(again) != written) Fail("a record read back from its text differs");
}

sniper::Leveling::PlayerData StoredProgress() {
    sniper::Leveling::PlayerData data;
    data.Money = 1250;
    data.PlayerStats.DamageStat = {4, 4};
    return data;
}

}  // namespace

std::vector<Seed> Seeds() {
    TheWorld();
    sniper::Leveling::PlayerData fresh;
    sniper::Leveling::PlayerData stored = StoredProgress();
    sniper::Leveling::PlayerData skins = stored;
    skins.RifleSkinManager._skins.resize(2);
    Everything everything;
    // Four components of 0.5 have squared length 4 * 0.25 = 1, so this is already a unit rotation,
    // with no component zero.
    everything.turn = glm::normalize(engine::Quat(0.5f, 0.5f, 0.5f, 0.5f));
    // JSON has no number for NaN, so this seed carries whatever the writer puts in its place.
    everything.ratio = NAN;
    everything.legs.push_back(Leg{{1, 2, 3}, 0.5f, {}, {1, 2, 3}});
    return {
        {"player_data_new.json", engine::ToRecordJson(fresh)},
        {"player_data_stored.json", engine::ToRecordJson(stored)},
        {"player_data_skins.json", engine::ToRecordJson(skins)},
        {"player_data_reference.json",
         R"({"RifleSkinManager":{"_skins":[{"RifleModel":{"instanceID":1},"Status":2}]},"Money":-3})"},
        {"everything.json", engine::ToRecordJson(everything)},
        {"everything_references.json", R"({"target":{"instanceID":2},"pivot":{"instanceID":1},)"
                                       R"("legs":[{"marker":{"instanceID":1}}]})"},
    };
}

}  // namespace sniper::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sniper::fuzz;
    // References in the text are looked up among live objects, so the world has to exist before
    // the first Check.
    TheWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sniper::Leveling::PlayerData skins = StoredProgress();
    // With one skin already in the list, an input array can be shorter than, as long as or longer
    // than what it replaces; the default record below covers the fresh start.
    skins.RifleSkinManager._skins.resize(1);
    Check(text, skins);
    Check(text, sniper::Leveling::PlayerData{});
    Check(text, Everything{});
    return 0;
}
