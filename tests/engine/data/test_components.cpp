/*
 * Sets up what the data tests share: the component types and the Note loader, the lifecycle
 * journal, and a fixture with a world over a temporary content folder. The constructor registers
 * types and clears the journal before it creates the world, so each test starts with an empty
 * journal and known types.
 */
#include "tests/engine/data/test_components.h"

#include <fstream>

#include "engine/core/scene.h"
#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"

namespace sniper::testing {

std::vector<std::string>& DataJournal() {
    static std::vector<std::string> journal;
    return journal;
}

void Manager::OnCreate() {
    foundAtCreate = Owner().GetScene()->FindFirst<Health>() != nullptr;
    targetSetAtCreate = static_cast<bool>(_target);
}

void RegisterTestComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Add<Health>("Test.Health");
    registry.Add<ArmoredHealth>("Test.ArmoredHealth");
    registry.Add<Pointer>("Test.Pointer");
    registry.Add<Plain>("Test.Plain");
    registry.Add<Recorder>("Test.Recorder");
    registry.Add<Manager>("Test.Manager");
    engine::RegisterEnumNames<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    engine::AssetStore::RegisterLoader(
        typeid(Note),
        [](const engine::LoadRequest& request,
           engine::ContentErrors& errors) -> std::shared_ptr<engine::Asset> {
            // Tests run from the outside in, so "text" is read only once the JSON, the object and
            // the key are known to exist.
            if (!request.json || !request.json->is_object() || !request.json->contains("text") ||
                !(*request.json)["text"].is_string()) {
                engine::ReportContentError(errors, std::string(request.path), "", "expected {\"text\": ...}");
                return nullptr;
            }
            auto note = std::make_shared<Note>();
            note->text = (*request.json)["text"].get<std::string>();
            return note;
        });
    engine::AssetStore::RegisterContentFolder("notes", typeid(Note));
}

DataTest::DataTest() : log_(std::make_shared<engine::CaptureSink>()) {
    RegisterTestComponents();
    DataJournal().clear();
    engine::Log::AddSink(log_);
    engine::WorldOptions options;
    options.contentDir = content_.Path();
    world_ = std::make_unique<engine::World>(options);
}

DataTest::~DataTest() {
    // The world goes first so that anything logged during its teardown still reaches the sink.
    world_.reset();
    engine::Log::RemoveSink(log_);
}

void DataTest::Write(const std::string& path, std::string_view text) {
    std::filesystem::path file = content_.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line endings as given. The stream closes on return, so the file is
    // complete before a load.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace sniper::testing
