/*
 * Offers the level lists through one shared instance, hands them to the engine by name in Reflect,
 * and removes a surplus database in OnCreate.
 */
#include "game/flow/editor_database.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/log/log.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<EditorDatabase>;
}

EditorDatabase* EditorDatabase::Instance() {
    if (EditorDatabase* instance = Single::Recorded()) return instance;
    return Init();
}

EditorDatabase* EditorDatabase::Init() {
    return Single::Get([](EditorDatabase& database) { database.Initialize(); });
}

void EditorDatabase::Initialize() {
    SetEnabled(true);
}

void EditorDatabase::OnCreate() {
    // The record is asked first and Init second. A null result, or this component itself, means
    // there is no rival and the object stays; otherwise this whole object is destroyed and the
    // other database's lists remain in use.
    EditorDatabase* current = Single::Recorded();
    if (!current) current = Init();
    if (!current || current == this) return;
    engine::Log::Info("Destroying " + Owner().Name() + ", caused by one singleton instance");
    engine::Destroy(Owner());
}

void EditorDatabase::Reflect(engine::Fields& f) {
    f("levelDatas", levelDatas);
    f("backgroundColors", backgroundColors);
}

}  // namespace sniper
