#pragma once
// The reflected fields of a component or a plain record as a list, for visitors that need them
// by name (file loading, the record reader, animation bindings).

#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

struct NamedField {
    std::string_view name;
    FieldRef field;
};

/// The component's fields in declaration order.
std::vector<NamedField> ListFields(Component& component);
/// The fields of a record-kind field in declaration order.
std::vector<NamedField> ListFields(const FieldRef& record);
/// The field of that name, or null.
const NamedField* FindField(const std::vector<NamedField>& fields, std::string_view name);

}  // namespace engine
