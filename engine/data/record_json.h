#pragma once
// Plain-record JSON: any value with Reflect(Fields&) written as compact JSON text, fields in
// declaration order, and read back. Vectors and quaternions are written {"x":..,"y":..,...},
// colours {"r","g","b","a"}, curves as arrays of keys, an object reference as
// {"instanceID": n} (the object's InstanceId(), 0 for null) and an asset as {"instanceID": 0}.
// Floats use the shortest text that reads back as the same float; a non-finite number is
// written as null and read back as NaN.
//
// Reading: missing fields keep their values, unknown fields are ignored, and a wrong type or
// malformed text fails without changing the record. An {"instanceID": n} names a live object of
// the running world's scene (null when there is none); asset fields keep their value.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/fields.h"
#include "engine/data/field_copy.h"

namespace engine {

namespace detail {
std::string WriteRecordJson(const FieldRef& record);
bool ReadRecordJson(std::string_view text, const FieldRef& record, std::string* error);
}  // namespace detail

template <class T>
requires detail::Record<T> std::string ToRecordJson(T& record) {
    return detail::WriteRecordJson(MakeFieldRef(record));
}

/// Reads `text` into `record`; on failure returns false, sets `*error` (when given) and leaves
/// the record as it was.
template <class T>
requires detail::Record<T>
bool FromRecordJson(std::string_view text, T& record, std::string* error = nullptr) {
    if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
        T copy = record;
        if (!detail::ReadRecordJson(text, MakeFieldRef(copy), error)) return false;
        record = std::move(copy);
        return true;
    } else {
        static_assert(std::is_default_constructible_v<T>,
                      "a record that cannot be copied must be default-constructible");
        // Non-copyable records (components) are read into a scratch one through their fields.
        T scratch;
        FieldCopier copier;
        copier.CopyField(MakeFieldRef(record), MakeFieldRef(scratch));
        if (!detail::ReadRecordJson(text, MakeFieldRef(scratch), error)) return false;
        copier.CopyField(MakeFieldRef(scratch), MakeFieldRef(record));
        return true;
    }
}

}  // namespace engine
