/*
 * Turns typed members into type-erased handles: MakeFieldRef picks a kind and an info table from
 * the member's static type at compile time, and the visitor gets both with the member's address.
 * The tables are function-local statics, built on first use and shared by all fields of that type,
 * so a FieldRef can hold a plain pointer to one. Lists and records are opened by the visitor
 * through their table's callbacks, which produce further FieldRefs, so nesting needs no extra code
 * here.
 */
#pragma once
// Field reflection. A component (or a plain record) lists its designer-set fields once:
//
//     void Reflect(engine::Fields& f) override {
//         f("_maxHP", _maxHP);
//         f("_indicator", _indicator);
//     }
//
// Visitors (file loading, copying, the plain-record writer, the content checker) see each field
// as a type-erased FieldRef.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class Fields;

// Bool to Curve index the table in PlainInfo, so a new plain kind needs an entry at the same
// position there. Kinds from ObjectRef on, and Enum fields too, get a table built for their exact
// type.
enum class FieldKind {
    Bool,
    Int,  // int32
    Int64,
    Float,
    Double,
    String,
    Enum,  // stored as its integer value
    Vec2,
    Vec3,
    Vec4,
    Quat,  // Euler degrees in files
    Color,
    Curve,
    ObjectRef,
    Asset,
    List,
    Record,
};

// Declared ahead because listElement returns a FieldRef by value, while FieldRef itself points to
// FieldTypeInfo.
struct FieldRef;

/// What a visitor needs to know about a field type beyond its kind.
struct FieldTypeInfo {
    const char* typeName = "";
    // Enum: size of the underlying integer in bytes.
    int enumSize = 0;
    // ObjectRef: read and write the referenced object; `Accepts` tells whether an object is of
    // the target type, `FromObject` picks the target from a scene object (itself, its
    // transform, or its first component of the type).
    Object* (*refGet)(const void* field) = nullptr;
    // Returns false when the object is of another class and then leaves the field as it was; a
    // null object clears the field and counts as success.
    bool (*refSet)(void* field, Object* object) = nullptr;
    Object* (*refFromObject)(SceneObject& object) = nullptr;
    // A type_index has no empty state, so typeid(void) marks "no class" here and in assetType.
    std::type_index refType = typeid(void);  // the referenced class, for messages
    // Asset: the asset class, and read/write of the held asset.
    std::type_index assetType = typeid(void);
    std::shared_ptr<Asset> (*assetGet)(const void* field) = nullptr;
    // Same contract as refSet: null clears, a wrong asset class returns false and changes nothing.
    bool (*assetSet)(void* field, std::shared_ptr<Asset> asset) = nullptr;
    /// Lazy asset fields only: hands the field a path and the load to run at its first use.
    void (*assetSetDeferred)(void* field, std::string path,
                             std::function<std::shared_ptr<Asset>()> load) = nullptr;
    /// Copies the field as it is (a lazy field stays unloaded); null copies through get and set.
    void (*assetCopy)(const void* from, void* to) = nullptr;
    // List: element access.
    size_t (*listSize)(const void* list) = nullptr;
    // Resizing may move the elements, so FieldRefs taken from listElement before it must be
    // fetched again.
    void (*listResize)(void* list, size_t size) = nullptr;
    // The index is not checked; it must be below listSize.
    FieldRef (*listElement)(void* list, size_t index) = nullptr;
    // Record: its own field list.
    void (*recordReflect)(void* record, Fields& fields) = nullptr;
};

// A borrowed view of one member: it owns nothing and is valid only while the member stays at
// `ptr`. Its methods are const yet write to the member, because only the handle itself is
// constant.
struct FieldRef {
    FieldKind kind;
    void* ptr;
    const FieldTypeInfo* info;

    // The cast is unchecked, so T must be the type that MakeFieldRef mapped to `kind`, for example
    // int32_t for Int. Enum fields go through EnumValue instead, since a visitor does not know
    // their type.
    template <class T>
    T& As() const {
        return *static_cast<T*>(ptr);
    }
    int64_t EnumValue() const;
    void SetEnumValue(int64_t value) const;
};

// Declared before its definition because ListInfo calls it for element types such as int, which
// argument-dependent lookup would not find in this namespace.
template <class T>
FieldRef MakeFieldRef(T& value);

// A template cannot be virtual, so the call operator erases the type first and then hands the
// result to Field, the one method a visitor overrides. Fields arrive in the order in which Reflect
// lists them.
class Fields {
public:
    virtual ~Fields() = default;
    template <class T>
    void operator()(std::string_view name, T& value) {
        Field(name, MakeFieldRef(value));
    }
    virtual void Field(std::string_view name, FieldRef field) = 0;
};

// ---- type traits -----------------------------------------------------------------------------

namespace detail {

// These traits recognise a wrapper template and expose what it wraps, so MakeFieldRef can choose
// the info table by the inner type: Ref<Transform> gives Target = Transform.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsLazyAssetRef : std::false_type {};
template <class T>
struct IsLazyAssetRef<LazyAssetRef<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
// Satisfied by a type whose Reflect accepts a Fields&; no base class is needed, which is how plain
// structs take part.
template <class T>
concept Record = requires(T& t, Fields& f) {
    t.Reflect(f);
};

Object* RefFromObjectSelf(SceneObject& object);
Object* RefFromObjectTransform(SceneObject& object);
Object* FirstComponentMatching(SceneObject& object, bool (*match)(const Component*));
// The lambda captures nothing, so it converts to a plain function pointer: only the cast depends
// on T, and the search loop is compiled once. Components of a class derived from T match too.
template <class T>
Object* RefFromObjectComponent(SceneObject& object) {
    return FirstComponentMatching(object,
                                  [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

// Each T gets its own table, whose callbacks cast the void pointer back to Ref<T>. T must be a
// complete class wherever this is instantiated, because dynamic_cast needs it.
template <class T>
const FieldTypeInfo& RefInfo() {
    static const FieldTypeInfo info = [] {
        FieldTypeInfo i;
        i.typeName = "reference";
        i.refGet = [](const void* field) -> Object* { return static_cast<const Ref<T>*>(field)->Get(); };
        i.refSet = [](void* field, Object* object) {
            if (!object) {
                *static_cast<Ref<T>*>(field) = nullptr;
                return true;
            }
            T* typed = dynamic_cast<T*>(object);
            // Rejected before the assignment, so a failed set keeps the old reference.
            if (!typed) return false;
            *static_cast<Ref<T>*>(field) = typed;
            return true;
        };
        i.refType = typeid(T);
        // A SceneObject is not one of its own components, so the component search could not find
        // it; it needs its own branch. The transform is likewise taken straight from its accessor.
        if constexpr (std::is_same_v<T, SceneObject>) {
            i.refFromObject = &RefFromObjectSelf;
        } else if constexpr (std::is_same_v<T, Transform>) {
            i.refFromObject = &RefFromObjectTransform;
        } else {
            i.refFromObject = &RefFromObjectComponent<T>;
        }
        return i;
    }();
    return info;
}

/// The field info of an asset reference type `R` (AssetRef<T> or LazyAssetRef<T>) to a T.
template <class R, class T>
FieldTypeInfo AssetRefInfo() {
    // Returned by value rather than as a static, so that LazyAssetInfo can add its two callbacks
    // before the table becomes constant.
    FieldTypeInfo i;
    i.typeName = "asset";
    i.assetType = typeid(T);
    i.assetGet = [](const void* field) -> std::shared_ptr<Asset> {
        return static_cast<const R*>(field)->Shared();
    };
    i.assetSet = [](void* field, std::shared_ptr<Asset> asset) {
        if (!asset) {
            *static_cast<R*>(field) = nullptr;
            return true;
        }
        // The cast pointer shares ownership with `asset`, and is null when the asset is not a T.
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) return false;
        *static_cast<R*>(field) = R(std::move(typed));
        return true;
    };
    return i;
}

// Leaves assetSetDeferred and assetCopy null, so a visitor has to test them before calling.
template <class T>
const FieldTypeInfo& AssetInfo() {
    static const FieldTypeInfo info = AssetRefInfo<AssetRef<T>, T>();
    return info;
}

template <class T>
const FieldTypeInfo& LazyAssetInfo() {
    static const FieldTypeInfo info = [] {
        FieldTypeInfo i = AssetRefInfo<LazyAssetRef<T>, T>();
        i.assetSetDeferred = [](void* field, std::string path, std::function<std::shared_ptr<Asset>()> load) {
            *static_cast<LazyAssetRef<T>*>(field) =
                LazyAssetRef<T>::Deferred(std::move(path), std::move(load));
        };
        // Assigns the reference object itself instead of passing through assetGet and assetSet.
        i.assetCopy = [](const void* from, void* to) {
            *static_cast<LazyAssetRef<T>*>(to) = *static_cast<const LazyAssetRef<T>*>(from);
        };
        return i;
    }();
    return info;
}

// V is the whole vector type. Growing value-initialises the new elements and shrinking destroys
// the tail. For std::vector<std::vector<Vec2>> the outer listElement yields another List, whose
// elements are Vec2. std::vector<bool> does not compile here, as its elements are proxies without
// an address.
template <class V>
const FieldTypeInfo& ListInfo() {
    static const FieldTypeInfo info = [] {
        FieldTypeInfo i;
        i.typeName = "list";
        i.listSize = [](const void* list) { return static_cast<const V*>(list)->size(); };
        i.listResize = [](void* list, size_t size) { static_cast<V*>(list)->resize(size); };
        i.listElement = [](void* list, size_t index) {
            return MakeFieldRef((*static_cast<V*>(list))[index]);
        };
        return i;
    }();
    return info;
}

// Binds the record's own Reflect, which reports addresses inside that record, so a visitor's
// writes land in the original.
template <class T>
const FieldTypeInfo& RecordInfo() {
    static const FieldTypeInfo info = [] {
        FieldTypeInfo i;
        i.typeName = "record";
        i.recordReflect = [](void* record, Fields& fields) { static_cast<T*>(record)->Reflect(fields); };
        return i;
    }();
    return info;
}

// Takes the width from the type: an enum based on uint8_t gives 1, a plain enum class gives 4
// where int has four bytes. EnumValue and SetEnumValue switch on it.
template <class T>
const FieldTypeInfo& EnumInfo() {
    static const FieldTypeInfo info = [] {
        FieldTypeInfo i;
        i.typeName = "enum";
        i.enumSize = sizeof(T);
        return i;
    }();
    return info;
}

// Accepts Bool to Curve only.
const FieldTypeInfo& PlainInfo(FieldKind kind);

}  // namespace detail

// The first matching branch wins and the others are discarded at compile time. Scalars must match
// exactly, so an int16_t or uint32_t member matches no branch and is refused. The Record test
// comes last, so a type with its own kind keeps it even if it also has a Reflect method.
template <class T>
FieldRef MakeFieldRef(T& value) {
    using detail::PlainInfo;
    void* p = static_cast<void*>(&value);
    if constexpr (std::is_same_v<T, bool>) {
        return {FieldKind::Bool, p, &PlainInfo(FieldKind::Bool)};
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return {FieldKind::Int, p, &PlainInfo(FieldKind::Int)};
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return {FieldKind::Int64, p, &PlainInfo(FieldKind::Int64)};
    } else if constexpr (std::is_same_v<T, float>) {
        return {FieldKind::Float, p, &PlainInfo(FieldKind::Float)};
    } else if constexpr (std::is_same_v<T, double>) {
        return {FieldKind::Double, p, &PlainInfo(FieldKind::Double)};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {FieldKind::String, p, &PlainInfo(FieldKind::String)};
    } else if constexpr (std::is_enum_v<T>) {
        // Needs EnumInfo, since the shared "enum" entry in PlainInfo carries no size.
        return {FieldKind::Enum, p, &detail::EnumInfo<T>()};
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return {FieldKind::Vec2, p, &PlainInfo(FieldKind::Vec2)};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return {FieldKind::Vec3, p, &PlainInfo(FieldKind::Vec3)};
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return {FieldKind::Vec4, p, &PlainInfo(FieldKind::Vec4)};
    } else if constexpr (std::is_same_v<T, Quat>) {
        return {FieldKind::Quat, p, &PlainInfo(FieldKind::Quat)};
    } else if constexpr (std::is_same_v<T, Color>) {
        return {FieldKind::Color, p, &PlainInfo(FieldKind::Color)};
    } else if constexpr (std::is_same_v<T, Curve>) {
        return {FieldKind::Curve, p, &PlainInfo(FieldKind::Curve)};
    } else if constexpr (detail::IsRef<T>::value) {
        return {FieldKind::ObjectRef, p, &detail::RefInfo<typename detail::IsRef<T>::Target>()};
    } else if constexpr (detail::IsAssetRef<T>::value) {
        return {FieldKind::Asset, p, &detail::AssetInfo<typename detail::IsAssetRef<T>::Target>()};
    } else if constexpr (detail::IsLazyAssetRef<T>::value) {
        // Shares the Asset kind with AssetRef; visitors tell the two apart by the extra callbacks
        // in the table.
        return {FieldKind::Asset, p, &detail::LazyAssetInfo<typename detail::IsLazyAssetRef<T>::Target>()};
    } else if constexpr (detail::IsVector<T>::value) {
        return {FieldKind::List, p, &detail::ListInfo<T>()};
    } else if constexpr (detail::Record<T>) {
        return {FieldKind::Record, p, &detail::RecordInfo<T>()};
    } else {
        // The condition depends on T, so it fires only when an unsupported type reaches this
        // branch, not whenever the header is included.
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}

}  // namespace engine
