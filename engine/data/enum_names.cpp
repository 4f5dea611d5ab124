#include "engine/data/enum_names.h"

#include <unordered_map>

namespace engine {

namespace {

// Keyed by the enum's field type, which is one object per enum class.
std::unordered_map<const FieldTypeInfo*, std::vector<EnumName>>& Table() {
    static std::unordered_map<const FieldTypeInfo*, std::vector<EnumName>> table;
    return table;
}

}  // namespace

void RegisterEnumNames(const FieldTypeInfo& type, std::vector<EnumName> names) {
    Table().insert_or_assign(&type, std::move(names));
}

const std::vector<EnumName>* FindEnumNames(const FieldTypeInfo& type) {
    auto it = Table().find(&type);
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace engine
