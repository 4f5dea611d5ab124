/*
 * Holds the parts of field reflection that need no template: the info table shared by plain kinds,
 * the helpers that pick a reference target from a scene object, and enum access by byte size.
 * RefInfo stores the helpers as function pointers, while enum access goes through a FieldRef.
 */
#include "engine/core/fields.h"

#include <cstring>

#include "engine/core/scene_object.h"

namespace engine {

namespace detail {

// Entries sit in FieldKind order, Bool (0) to Curve (12). A later kind such as ObjectRef (13)
// would index past the end.
const FieldTypeInfo& PlainInfo(FieldKind kind) {
    static const FieldTypeInfo infos[] = {
        {.typeName = "bool"},    {.typeName = "integer"}, {.typeName = "integer"},  {.typeName = "number"},
        {.typeName = "number"},  {.typeName = "string"},  {.typeName = "enum"},     {.typeName = "vector2"},
        {.typeName = "vector3"}, {.typeName = "vector4"}, {.typeName = "rotation"}, {.typeName = "colour"},
        {.typeName = "curve"},
    };
    return infos[static_cast<int>(kind)];
}

Object* RefFromObjectSelf(SceneObject& object) {
    return &object;
}
Object* RefFromObjectTransform(SceneObject& object) {
    return &object.GetTransform();
}

// Component order decides between several matches; null when there is none.
Object* FirstComponentMatching(SceneObject& object, bool (*match)(const Component*)) {
    for (const auto& component : object.Components()) {
        if (match(component.get())) return component.get();
    }
    return nullptr;
}

}  // namespace detail

// Narrow values are sign-extended: a one-byte 0xFF reads as -1. memcpy avoids reading the enum
// through an unrelated pointer type.
int64_t FieldRef::EnumValue() const {
    switch (info->enumSize) {
        case 1: {
            int8_t v;
            std::memcpy(&v, ptr, 1);
            return v;
        }
        case 2: {
            int16_t v;
            std::memcpy(&v, ptr, 2);
            return v;
        }
        case 8: {
            int64_t v;
            std::memcpy(&v, ptr, 8);
            return v;
        }
        default: {
            int32_t v;
            std::memcpy(&v, ptr, 4);
            return v;
        }
    }
}

// Keeps only the low bytes that fit: 300 written to a one-byte enum is stored as 44.
void FieldRef::SetEnumValue(int64_t value) const {
    switch (info->enumSize) {
        case 1: {
            auto v = static_cast<int8_t>(value);
            std::memcpy(ptr, &v, 1);
            break;
        }
        case 2: {
            auto v = static_cast<int16_t>(value);
            std::memcpy(ptr, &v, 2);
            break;
        }
        case 8:
            std::memcpy(ptr, &value, 8);
            break;
        default: {
            auto v = static_cast<int32_t>(value);
            std::memcpy(ptr, &v, 4);
            break;
        }
    }
}

}  // namespace engine
