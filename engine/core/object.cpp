#include "engine/core/object.h"

#include <vector>

namespace engine {

namespace {

// Process-wide slot table. A slot's generation is odd while an object lives in it and even
// while it is free, so a stale handle can never match a later occupant.
struct ObjectTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
    int nextInstanceId = 1;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.generations.size());
        table.generations.push_back(0);
    }
    uint32_t& generation = table.generations[index];
    ++generation;  // even -> odd: occupied
    handle_ = {index, generation};
    instanceId_ = table.nextInstanceId++;
}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    auto& table = Table();
    ++table.generations[handle_.index];  // odd -> even: free
    table.freeSlots.push_back(handle_.index);
}

bool Object::IsLive(ObjectHandle handle) {
    const auto& generations = Table().generations;
    return handle.generation != 0 && handle.index < generations.size() &&
           generations[handle.index] == handle.generation;
}

void Object::ResetInstanceIds() {
    Table().nextInstanceId = 1;
}

}  // namespace engine
