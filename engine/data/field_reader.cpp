/*
 * Turns JSON values into reflected fields and reports each mismatch with its file and JSON path.
 * ReadFields and ReadValue are the ways in; both set the dotted field path and end in Read, which
 * picks a conversion by field kind. Records and lists call Read again for their parts, extending
 * the field path before each part and cutting it back after. A bad part is reported and its
 * siblings are still read, so one pass gathers the problems of a whole object, and the bool
 * results say whether the values fitted their fields.
 */
#include "engine/data/field_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/data/asset_store.h"
#include "engine/data/enum_names.h"
#include "engine/data/layer_names.h"
#include "engine/math/quaternion.h"

namespace engine {

namespace {

/// Fills `out` from an array of exactly `count` numbers.
bool NumberArray(const Json& value, size_t count, float* out) {
    // Everything is checked before the first write, so a failed call leaves `out` as it was.
    // Callers rely on this to try one length after another on the same buffer, and to keep a
    // field's old value on a mismatch.
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = value[i].get<float>();
    return true;
}

// Accepts [time, value], the same with two tangents, or an object. [0.5, 2] fails no check at
// length 2 and gives time 0.5, value 2 and both tangents 0.
std::optional<Keyframe> ReadKey(const Json& value) {
    Keyframe key;
    if (value.is_array()) {
        float parts[4] = {0, 0, 0, 0};
        // The second length is tried only when the first fails; `parts` still holds zeros then.
        if (!NumberArray(value, 2, parts) && !NumberArray(value, 4, parts)) return std::nullopt;
        return Keyframe{parts[0], parts[1], parts[2], parts[3]};
    }
    if (!value.is_object()) return std::nullopt;
    struct Part {
        const char* name;
        float* target;
        bool required;
    };
    const Part parts[] = {{"time", &key.time, true},
                          {"value", &key.value, true},
                          {"inTangent", &key.inTangent, false},
                          {"outTangent", &key.outTangent, false}};
    size_t known = 0;
    for (const Part& part : parts) {
        auto it = value.find(part.name);
        if (it == value.end()) {
            if (part.required) return std::nullopt;
            continue;
        }
        if (!it->is_number()) return std::nullopt;
        *part.target = it->get<float>();
        ++known;
    }
    // `known` counts the parts found, so any extra key makes the sizes differ: {"time", "value",
    // "inTangnt"} has 2 known parts out of 3 and is refused.
    if (known != value.size()) return std::nullopt;  // a misspelt part would be lost silently
    return key;
}

/// `"a", "b" or "c"`.
std::string ListNames(const std::vector<EnumName>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // The conditional is evaluated before the append: for three names, index 1 gets ", " and
        // index 2 gets " or ".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += '"' + names[i].name + '"';
    }
    return text;
}

/// Color::Parse, and "clear": rich text has no use for an invisible colour, content does.
std::optional<Color> ParseColor(std::string_view text) {
    constexpr std::string_view kClear = "clear";
    // Only the text's character is lowered, as kClear is lower case already; "Clear" and "CLEAR"
    // both match. The cast matters because std::tolower is undefined for negative char values.
    auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    if (std::equal(text.begin(), text.end(), kClear.begin(), kClear.end(), same)) return Color{0, 0, 0, 0};
    return Color::Parse(text);
}

}  // namespace

FieldReader::FieldReader(std::string file, AssetStore* store, ContentErrors& errors)
    : file_(std::move(file)), store_(store), errors_(errors) {}

void FieldReader::Error(std::string jsonPath, std::string message) {
    ReportContentError(errors_, file_, std::move(jsonPath), std::move(message));
}

bool FieldReader::ExpectObject(const Json& value, std::string_view what, const std::string& jsonPath) {
    if (value.is_object()) return true;
    Error(jsonPath, fmt::format("expected {}{}", what, Got(value)));
    return false;
}

// Works on a copy, so the caller can go on using the parent path for the next key. Keys are
// escaped on the way: "a/b" under "/x" gives "/x/a~1b".
std::string FieldReader::At(std::string_view jsonPath, std::string_view key) {
    std::string path(jsonPath);
    AppendJsonPointer(path, key);
    return path;
}

std::string FieldReader::At(std::string_view jsonPath, size_t index) {
    std::string path(jsonPath);
    AppendJsonPointer(path, index);
    return path;
}

// The tail shared by the mismatch messages; it brings its own comma, so the text before it must
// end without punctuation.
std::string FieldReader::Got(const Json& value) {
    return ", got " + DescribeJson(value);
}

bool FieldReader::ReadValue(const FieldRef& field, std::string_view fieldPath, const Json& value,
                            const std::string& jsonPath) {
    // Starts the field path from the caller's path, so that nested parts extend it: element 3 of
    // "body.points" is read under "body.points.3". The label used for naming a record in messages
    // is just the last part, "points".
    fieldPath_.assign(fieldPath);
    const size_t dot = fieldPath.rfind('.');
    return Read(field, dot == std::string_view::npos ? fieldPath : fieldPath.substr(dot + 1), value,
                jsonPath);
}

bool FieldReader::ReadFields(const std::vector<NamedField>& fields, std::string_view owner,
                             const Json& values, const std::string& jsonPath,
                             std::initializer_list<std::string_view> skip) {
    // Without a prefix the first key must stand alone; ReadObject adds a dot only when the path is
    // not empty.
    fieldPath_.clear();
    return ReadObject(fields, owner, values, jsonPath, skip);
}

// Goes through the file's keys rather than the class's fields, so fields the file does not mention
// keep their values and errors come in file order. An unknown key is reported but does not turn
// the result false; only a failed Read or a value that is no object does.
bool FieldReader::ReadObject(const std::vector<NamedField>& fields, std::string_view owner,
                             const Json& values, const std::string& jsonPath,
                             std::initializer_list<std::string_view> skip) {
    if (!values.is_object()) {
        Error(jsonPath, "expected an object of fields" + Got(values));
        return false;
    }
    bool ok = true;
    const size_t base = fieldPath_.size();
    for (const auto& [key, value] : values.items()) {
        // Skipped keys pass without an error. The list applies to this level only, since nested
        // records are read with an empty one.
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const NamedField* field = FindField(fields, key);
        if (!field) {
            Error(At(jsonPath, key), fmt::format("unknown field \"{}\" of {}", key, owner));
            continue;
        }
        if (base > 0) fieldPath_ += '.';
        fieldPath_ += key;
        // Read stands left of && so that it runs even after an earlier failure; the other way
        // round, the first bad field would stop the reading of those after it.
        ok = Read(field->field, key, value, At(jsonPath, key)) && ok;
        // Cuts off this key, and its dot if there was one, so the next sibling starts from the
        // same prefix.
        fieldPath_.resize(base);
    }
    return ok;
}

// Plain reading has no objects to refer to, so a reference is an error here whatever its value,
// null included.
bool FieldReader::ReadReference(const FieldRef& field, const Json& value, const std::string& jsonPath) {
    (void)field;
    Error(jsonPath, "only scene and template files refer to objects" + Got(value));
    return false;
}

bool FieldReader::Read(const FieldRef& field, std::string_view label, const Json& value,
                       const std::string& jsonPath) {
    // Returns false so that a case can report and leave in one expression, as in `NumberArray(...)
    // || fail(...)`.
    auto fail = [&](std::string_view expected) {
        Error(jsonPath, std::string(expected) + Got(value));
        return false;
    };
    switch (field.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return fail("expected true or false");
            field.As<bool>() = value.get<bool>();
            return true;
        case FieldKind::Int:
        case FieldKind::Int64:
            return ReadInteger(field, value, jsonPath);
        case FieldKind::Enum:
            return ReadEnum(field, value, jsonPath);
        case FieldKind::Float:
            if (!value.is_number()) return fail("expected a number");
            field.As<float>() = value.get<float>();
            return true;
        case FieldKind::Double:
            if (!value.is_number()) return fail("expected a number");
            field.As<double>() = value.get<double>();
            return true;
        case FieldKind::String:
            if (!value.is_string()) return fail("expected a string");
            field.As<std::string>() = value.get<std::string>();
            return true;
        case FieldKind::Vec2:
            // Writes through the address of x, which relies on the components lying next to each
            // other as floats in x, y, z, w order.
            return NumberArray(value, 2, &field.As<Vec2>().x) || fail("expected an array of 2 numbers");
        case FieldKind::Vec3:
            return NumberArray(value, 3, &field.As<Vec3>().x) || fail("expected an array of 3 numbers");
        case FieldKind::Vec4:
            return NumberArray(value, 4, &field.As<Vec4>().x) || fail("expected an array of 4 numbers");
        case FieldKind::Quat: {
            // Rotations are written as three angles but stored as a quaternion, so they go through
            // a local vector first; a mismatch leaves the field unchanged.
            Vec3 degrees;
            if (!NumberArray(value, 3, &degrees.x))
                return fail("expected an array of 3 Euler angles in degrees");
            field.As<Quat>() = Euler(degrees);
            return true;
        }
        case FieldKind::Color: {
            // Alpha starts at 1, so three numbers give an opaque colour: [1, 0, 0] becomes (1, 0,
            // 0, 1). The failed try at length 3 does not touch the channels before length 4 is
            // tried.
            float channels[4] = {0, 0, 0, 1};
            if (NumberArray(value, 3, channels) || NumberArray(value, 4, channels)) {
                field.As<Color>() = Color{channels[0], channels[1], channels[2], channels[3]};
                return true;
            }
            if (value.is_string()) {
                if (std::optional<Color> parsed = ParseColor(value.get_ref<const std::string&>())) {
                    field.As<Color>() = *parsed;
                    return true;
                }
            }
            return fail("expected [r, g, b], [r, g, b, a], \"#RRGGBB\", \"#RRGGBBAA\" or a colour name");
        }
        case FieldKind::Curve:
            return ReadCurve(field, value, jsonPath);
        case FieldKind::ObjectRef:
            return ReadReference(field, value, jsonPath);
        case FieldKind::Asset:
            return ReadAsset(field, value, jsonPath);
        case FieldKind::List:
            return ReadList(field, label, value, jsonPath);
        case FieldKind::Record:
            return ReadObject(ListFields(field), label, value, jsonPath, {});
    }
    // Reached only by a kind outside the cases above, as each of them returns.
    return false;
}

// Serves Int, Int64 and enum fields. The number is held as 64 bits and checked against the field's
// range before it is narrowed, so an out-of-range value is reported instead of wrapping.
bool FieldReader::ReadInteger(const FieldRef& field, const Json& value, const std::string& jsonPath) {
    std::optional<int64_t> number = JsonInteger(value);
    if (!number) {
        Error(jsonPath, "expected an integer" + Got(value));
        return false;
    }
    int64_t low = std::numeric_limits<int64_t>::min();
    int64_t high = std::numeric_limits<int64_t>::max();
    if (field.kind == FieldKind::Int) {
        low = std::numeric_limits<int32_t>::min();
        high = std::numeric_limits<int32_t>::max();
    } else if (field.kind == FieldKind::Enum && field.info->enumSize < 8) {
        // Either signedness of the underlying integer.
        int bits = field.info->enumSize * 8;
        // The range spans both the signed and the unsigned reading of the size: one byte allows
        // -128 to 255, two bytes -32768 to 65535. Eight-byte enums keep the full int64_t range,
        // since shifting by 64 bits would be undefined.
        low = -(int64_t{1} << (bits - 1));
        high = (int64_t{1} << bits) - 1;
    }
    if (*number < low || *number > high) {
        Error(jsonPath, fmt::format("expected an integer from {} to {}", low, high) + Got(value));
        return false;
    }
    switch (field.kind) {
        case FieldKind::Int:
            field.As<int32_t>() = static_cast<int32_t>(*number);
            break;
        case FieldKind::Int64:
            field.As<int64_t>() = *number;
            break;
        default:
            field.SetEnumValue(*number);
            break;
    }
    return true;
}

// An enum with registered names takes only those names and their numbers; one without takes any
// integer that fits its size.
bool FieldReader::ReadEnum(const FieldRef& field, const Json& value, const std::string& jsonPath) {
    const std::vector<EnumName>* names = FindEnumNames(*field.info);
    if (!names) return ReadInteger(field, value, jsonPath);
    // A name, or the number of a named value.
    std::optional<int64_t> number = JsonInteger(value);
    for (const EnumName& name : *names) {
        // For a value that is neither a string nor an integer, `number` is empty and equals no
        // name's value, so the loop falls through to the error.
        if (value.is_string() ? name.name == value.get_ref<const std::string&>() : number == name.value) {
            field.SetEnumValue(name.value);
            return true;
        }
    }
    Error(jsonPath, "expected " + ListNames(*names) + Got(value));
    return false;
}

std::optional<int> FieldReader::ReadLayer(const Json& value, const std::string& jsonPath) {
    // A number in range is taken before the layer names are looked up. One out of range, such as
    // -1, goes on to the error below, which lists the names as well.
    if (std::optional<int64_t> number = JsonInteger(value); number && *number >= 0 && *number < kLayerCount)
        return static_cast<int>(*number);
    const std::vector<NamedLayer> names = ContentLayerNames(store_, errors_);
    if (value.is_string()) {
        for (const NamedLayer& named : names) {
            if (named.name == value.get_ref<const std::string&>()) return named.layer;
        }
    }
    std::string expected = fmt::format("expected a layer number from 0 to {}", kLayerCount - 1);
    if (!names.empty()) {
        std::string list;
        for (const NamedLayer& named : names)
            list += (list.empty() ? "\"" : ", \"") + named.name + '"';
        expected += " or a layer name (" + list + ")";
    }
    Error(jsonPath, expected + Got(value));
    return std::nullopt;
}

bool FieldReader::ReadCurve(const FieldRef& field, const Json& value, const std::string& jsonPath) {
    if (!value.is_array()) {
        Error(jsonPath, "expected an array of curve keys" + Got(value));
        return false;
    }
    // Keys are gathered aside and assigned at the end, so one bad key leaves the field's old curve
    // whole.
    std::vector<Keyframe> keys;
    keys.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        std::optional<Keyframe> key = ReadKey(value[i]);
        if (!key) {
            Error(At(jsonPath, i),
                  "expected a key {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [time, value]" +
                      Got(value[i]));
            return false;
        }
        keys.push_back(*key);
    }
    field.As<Curve>() = Curve(std::move(keys));
    return true;
}

bool FieldReader::ReadAsset(const FieldRef& field, const Json& value, const std::string& jsonPath) {
    if (value.is_null()) {
        // Null is a valid value that clears the field, unlike a missing key, which leaves it
        // alone.
        field.info->assetSet(field.ptr, nullptr);
        return true;
    }
    if (!value.is_string()) {
        Error(jsonPath, "expected a content path or null" + Got(value));
        return false;
    }
    // Without a store the path is only checked to be a string; the field keeps its value and the
    // read counts as good.
    if (!store_) return true;
    const auto& assetPath = value.get_ref<const std::string&>();
    // The callback may run long after this reader is gone, so it owns copies of the path, file
    // name and JSON path and uses an error list of its own. The store is held by plain pointer and
    // must still exist at that time.
    if (field.info->assetSetDeferred) {
        // Loaded at its first use; a failure then is reported there, naming this file and path.
        field.info->assetSetDeferred(
            field.ptr, assetPath,
            [store = store_, assetPath, type = field.info->assetType, file = std::string(file_), jsonPath] {
                ContentErrors errors;
                return store->LoadAny(assetPath, type, errors, ContentSite{file, jsonPath, {}});
            });
        return true;
    }
    std::shared_ptr<Asset> asset =
        store_->LoadAny(assetPath, field.info->assetType, errors_, {file_, jsonPath, {}});
    // The field keeps its earlier value, and the result stays true because the JSON value itself
    // had the right form.
    if (!asset) return true;  // reported here and in the file itself
    if (!field.info->assetSet(field.ptr, std::move(asset))) {
        Error(jsonPath, fmt::format("\"{}\" is not the kind of asset this field holds", assetPath));
        return false;
    }
    return true;
}

bool FieldReader::ReadList(const FieldRef& field, std::string_view label, const Json& value,
                           const std::string& jsonPath) {
    if (!value.is_array()) {
        Error(jsonPath, "expected an array" + Got(value));
        return false;
    }
    // The list takes the length of the array before any element is read, so a bad element still
    // has its place and later ones keep their index.
    field.info->listResize(field.ptr, value.size());
    bool ok = true;
    const size_t base = fieldPath_.size();
    for (size_t i = 0; i < value.size(); ++i) {
        fieldPath_ += '.';
        fieldPath_ += std::to_string(i);
        // The element gets the list's label, so an unknown field in a record element is reported
        // as one of the list's name; the index shows in the two paths instead.
        ok = Read(field.info->listElement(field.ptr, i), label, value[i], At(jsonPath, i)) && ok;
        fieldPath_.resize(base);
    }
    return ok;
}

}  // namespace engine
