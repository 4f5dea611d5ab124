#pragma once
// The names that content files use for the values of an enum ("bool", "trigger", "additive").
// The field reader takes a registered enum's values by name or by number; an enum without names
// is read by number only. The module that owns an enum registers its names before anything that
// names them is read (a registration function, or the loader itself).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

struct EnumName {
    std::string name;
    int64_t value = 0;
};

/// Names the values of the enum whose field type is `type`; a value may have more than one name.
/// Registering again replaces the names.
void RegisterEnumNames(const FieldTypeInfo& type, std::vector<EnumName> names);

template <class E>
requires std::is_enum_v<E>
void RegisterEnumNames(std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<EnumName> list;
    list.reserve(names.size());
    for (const auto& [name, value] : names)
        list.push_back({name, static_cast<int64_t>(value)});
    RegisterEnumNames(detail::EnumInfo<E>(), std::move(list));
}

/// RegisterEnumNames on the first call for E only: for a loader, which may run before (or without)
/// its module's registration function.
template <class E>
requires std::is_enum_v<E>
void RegisterEnumNamesOnce(std::initializer_list<std::pair<const char*, E>> names) {
    static const bool registered = (RegisterEnumNames<E>(names), true);
    (void)registered;
}

/// The names of the enum whose field type is `type`, in the order registered; null without any.
const std::vector<EnumName>* FindEnumNames(const FieldTypeInfo& type);

}  // namespace engine
