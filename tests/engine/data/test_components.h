#pragma once
// Components, records and an asset kind used by the data tests, registered under "Test.*" names,
// and a fixture with a world whose content folder is a fresh temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/data/asset_store.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "tests/support/test_world.h"

namespace sniper::testing {

/// Lifecycle lines ("Label.Create") of Recorder components, in call order.
std::vector<std::string>& DataJournal();

enum class Mood : int8_t { Calm = 0, Angry = 3 };

struct Waypoint {
    engine::Vec3 position{0, 0, 0};
    float wait = 0;
    engine::Ref<engine::SceneObject> marker;
    void Reflect(engine::Fields& f) {
        f("position", position);
        f("wait", wait);
        f("marker", marker);
    }
};

/// A small text asset loaded from notes/*.json: { "text": "..." }.
class Note : public engine::Asset {
public:
    std::string text;
};

class Health : public engine::Behaviour {
public:
    int32_t _maxHP = 1;
    float _regen = 0;
    std::string _label;
    Mood _mood = Mood::Calm;
    engine::Color _tint = engine::Color::White;
    engine::Curve _falloff;
    std::vector<int32_t> _steps;
    void Reflect(engine::Fields& f) override {
        f("_maxHP", _maxHP);
        f("_regen", _regen);
        f("_label", _label);
        f("_mood", _mood);
        f("_tint", _tint);
        f("_falloff", _falloff);
        f("_steps", _steps);
    }
};

/// Found by the base class's name too.
class ArmoredHealth : public Health {
public:
    bool _plated = true;
    void Reflect(engine::Fields& f) override {
        Health::Reflect(f);
        f("_plated", _plated);
    }
};

class Pointer : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> _object;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<Health> _health;
    engine::Ref<engine::Component> _any;
    std::vector<engine::Ref<engine::SceneObject>> _list;
    Waypoint _waypoint;
    std::vector<Waypoint> _waypoints;
    void Reflect(engine::Fields& f) override {
        f("_object", _object);
        f("_transform", _transform);
        f("_health", _health);
        f("_any", _any);
        f("_list", _list);
        f("_waypoint", _waypoint);
        f("_waypoints", _waypoints);
    }
};

/// A plain component (no enabled flag) with the remaining kinds.
class Plain : public engine::Component {
public:
    int64_t _big = 0;
    double _precise = 0;
    engine::Vec2 _size{0, 0};
    engine::Vec4 _bounds{0, 0, 0, 0};
    engine::Quat _turn{1, 0, 0, 0};
    engine::AssetRef<Note> _note;
    engine::AssetRef<engine::Template> _spawn;
    void Reflect(engine::Fields& f) override {
        f("_big", _big);
        f("_precise", _precise);
        f("_size", _size);
        f("_bounds", _bounds);
        f("_turn", _turn);
        f("_note", _note);
        f("_spawn", _spawn);
    }
};

/// Writes "<label>.Create" / "<label>.Activate" to DataJournal().
class Recorder : public engine::Behaviour {
public:
    std::string _label;
    void Reflect(engine::Fields& f) override { f("_label", _label); }
    void OnCreate() override { DataJournal().push_back(_label + ".Create"); }
    void OnActivate() override { DataJournal().push_back(_label + ".Activate"); }
};

/// At creation, looks up a Health anywhere in the scene and reads its own reference.
class Manager : public engine::Behaviour {
public:
    engine::Ref<Health> _target;
    bool foundAtCreate = false;
    bool targetSetAtCreate = false;
    void Reflect(engine::Fields& f) override { f("_target", _target); }
    void OnCreate() override;
};

/// Not registered: copies leave it out.
class Unlisted : public engine::Component {};

/// Registers the classes above (and the Note loader for notes/); repeated calls do nothing.
void RegisterTestComponents();

/// `part` written `times` times one after another (nesting bombs and long texts).
inline std::string Repeat(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

/// A world whose content folder is a temporary folder that the test fills, with a capture log.
class DataTest : public ::testing::Test {
protected:
    DataTest();
    ~DataTest() override;

    /// Writes `text` to content/<path>, creating folders.
    void Write(const std::string& path, std::string_view text);
    const std::filesystem::path& Content() const { return content_.Path(); }
    engine::Scene& Scene() { return world_->GetScene(); }
    engine::CaptureSink& Log() { return *log_; }

    TempDir content_;
    std::shared_ptr<engine::CaptureSink> log_;
    std::unique_ptr<engine::World> world_;
};

/// DataTest that loads template files and keeps their content errors.
class TemplateFileTest : public DataTest {
protected:
    std::shared_ptr<engine::Template> Load(const std::string& path) {
        return engine::LoadTemplateFile(path, errors);
    }
    /// Every error, one "file: path: message" line each, for failure messages.
    std::string Describe() const {
        std::string text;
        for (const auto& e : errors)
            text += e.file + ": " + e.jsonPath + ": " + e.message + "\n";
        return text;
    }

    engine::ContentErrors errors;
};

}  // namespace sniper::testing
