/*
 * Writes a reflected record as compact JSON text and reads such text back into one. ValueJson and
 * Reader::Read are mirror recursions over the field kinds, so a change to the form of one kind has
 * to be made in both. Vectors, rotations and colours are objects of named components, and object
 * references are instance ids looked up in the current world. Reading parses the whole text first
 * and then stops at the first bad value; fields set before that point keep their new values.
 */
#include "engine/data/record_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/field_list.h"
#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/json_parse.h"
#include "engine/loop/world.h"

namespace engine::detail {

namespace {

// ---- writing -----------------------------------------------------------------------------

Json FloatJson(float value) {
    // JSON has no form for NaN or infinity. Null stands in for both, and Reader::ReadNumber turns
    // it into NaN, so an infinity does not survive the round trip.
    if (!std::isfinite(value)) return nullptr;
    // The shortest decimal that reads back as this float, held as the double nearest to it, so
    // that the writer prints exactly that decimal ("0.1", not "0.10000000149011612").
    char text[32];
    // to_chars adds no terminating zero, so from_chars is given written.ptr as the end of the
    // digits.
    auto written = std::to_chars(text, text + sizeof text, value);
    double nearest = 0;
    std::from_chars(text, written.ptr, nearest);
    return nearest;
}

// The JSON value holds a double as it is, so the detour through text that FloatJson takes is not
// needed.
Json DoubleJson(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

Json InstanceJson(int id) {
    Json object = Json::object();
    object["instanceID"] = id;
    return object;
}

// Builds the JSON for one field, calling itself for list elements and record members. Reader::Read
// takes back the forms made here.
Json ValueJson(const FieldRef& field) {
    switch (field.kind) {
        case FieldKind::Bool:
            return field.As<bool>();
        case FieldKind::Int:
            return field.As<int32_t>();
        case FieldKind::Int64:
            return field.As<int64_t>();
        case FieldKind::Float:
            return FloatJson(field.As<float>());
        case FieldKind::Double:
            return DoubleJson(field.As<double>());
        case FieldKind::String:
            return field.As<std::string>();
        // Enums go out as their number, whether or not their values have names.
        case FieldKind::Enum:
            return field.EnumValue();
        case FieldKind::Vec2: {
            const Vec2& v = field.As<Vec2>();
            // The library makes an object of a braced list when each entry is a pair that begins
            // with a string; any other entry would turn the whole into an array.
            return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}};
        }
        case FieldKind::Vec3: {
            const Vec3& v = field.As<Vec3>();
            return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
        }
        case FieldKind::Vec4: {
            const Vec4& v = field.As<Vec4>();
            return Json{
                {"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}, {"w", FloatJson(v.w)}};
        }
        case FieldKind::Quat: {
            // The four components are written as stored, not as Euler angles, so no conversion
            // stands between writing and reading.
            const Quat& q = field.As<Quat>();
            return Json{
                {"x", FloatJson(q.x)}, {"y", FloatJson(q.y)}, {"z", FloatJson(q.z)}, {"w", FloatJson(q.w)}};
        }
        case FieldKind::Color: {
            const Color& c = field.As<Color>();
            return Json{
                {"r", FloatJson(c.r)}, {"g", FloatJson(c.g)}, {"b", FloatJson(c.b)}, {"a", FloatJson(c.a)}};
        }
        case FieldKind::Curve: {
            // Starting from an explicit array makes a curve without keys come out as [] instead of
            // null, which Reader would refuse. Lists and records below start from their own empty
            // container for the same reason.
            Json keys = Json::array();
            for (const Keyframe& key : field.As<Curve>().Keys()) {
                keys.push_back(Json{{"time", FloatJson(key.time)},
                                    {"value", FloatJson(key.value)},
                                    {"inTangent", FloatJson(key.inTangent)},
                                    {"outTangent", FloatJson(key.outTangent)}});
            }
            return keys;
        }
        case FieldKind::ObjectRef: {
            // An empty reference is written as id 0, which Reader maps back to null without a
            // search.
            Object* target = field.info->refGet(field.ptr);
            return InstanceJson(target ? target->InstanceId() : 0);
        }
        case FieldKind::Asset:
            // The id is 0 for whatever asset is held, so it says nothing about the asset; Reader
            // accepts the object and leaves the field unchanged.
            return InstanceJson(0);
        case FieldKind::List: {
            Json items = Json::array();
            size_t size = field.info->listSize(field.ptr);
            for (size_t i = 0; i < size; ++i)
                items.push_back(ValueJson(field.info->listElement(field.ptr, i)));
            return items;
        }
        case FieldKind::Record: {
            Json object = Json::object();
            for (const NamedField& sub : ListFields(field))
                object[std::string(sub.name)] = ValueJson(sub.field);
            return object;
        }
    }
    return nullptr;
}

// ---- reading -----------------------------------------------------------------------------

Object* FindLiveObject(int instanceId) {
    // Looks through the scene of the current world for an object or component with this id, and
    // gives null when there is no world or no match. The pointer is borrowed. Each call may walk
    // the whole scene, so the cost grows with the number of references read.
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    Object* found = nullptr;
    world->GetScene().ForEachObject([&](SceneObject& object) {
        // Returning from the callback does not end the walk, so once there is a match the
        // remaining objects are passed over here.
        if (found) return;
        if (object.InstanceId() == instanceId) {
            found = &object;
            return;
        }
        // An id may belong to a component as well as to the scene object that carries it, so both
        // are compared.
        for (const auto& component : object.Components()) {
            if (component->InstanceId() == instanceId) {
                found = component.get();
                return;
            }
        }
    });
    return found;
}

// Reads one JSON value into a field and remembers where it is, so that the first failure can name
// its place. After a failure path_ and marks_ are left as they stood, since the early returns skip
// Leave; use a new Reader for each text.
class Reader {
public:
    // Returns false as soon as a part fails, with the message in Error(). What was written before
    // that is not undone.
    bool Read(const FieldRef& field, const Json& value) {
        switch (field.kind) {
            case FieldKind::Bool:
                if (!value.is_boolean()) return Fail("true or false", value);
                field.As<bool>() = value.get<bool>();
                return true;
            case FieldKind::Int:
            case FieldKind::Int64:
            case FieldKind::Enum: {
                std::optional<int64_t> number = JsonInteger(value);
                // The 32-bit limits apply to Int alone: 5000000000 is refused there and accepted
                // for Int64.
                bool fits = number.has_value();
                if (fits && field.kind == FieldKind::Int) {
                    fits = *number >= std::numeric_limits<int32_t>::min() &&
                           *number <= std::numeric_limits<int32_t>::max();
                }
                if (!fits)
                    return Fail(field.kind == FieldKind::Int ? "a 32-bit integer" : "an integer", value);
                if (field.kind == FieldKind::Int) {
                    field.As<int32_t>() = static_cast<int32_t>(*number);
                } else if (field.kind == FieldKind::Int64) {
                    field.As<int64_t>() = *number;
                } else {
                    field.SetEnumValue(*number);
                }
                return true;
            }
            case FieldKind::Float:
                return ReadNumber(field.As<float>(), value);
            case FieldKind::Double:
                return ReadNumber(field.As<double>(), value);
            case FieldKind::String:
                if (!value.is_string()) return Fail("a string", value);
                field.As<std::string>() = value.get<std::string>();
                return true;
            case FieldKind::Vec2: {
                Vec2& v = field.As<Vec2>();
                return ReadParts(value, {{"x", &v.x}, {"y", &v.y}});
            }
            case FieldKind::Vec3: {
                Vec3& v = field.As<Vec3>();
                return ReadParts(value, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
            }
            case FieldKind::Vec4: {
                Vec4& v = field.As<Vec4>();
                return ReadParts(value, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
            }
            case FieldKind::Quat: {
                Quat& q = field.As<Quat>();
                return ReadParts(value, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
            }
            case FieldKind::Color: {
                Color& c = field.As<Color>();
                return ReadParts(value, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}});
            }
            case FieldKind::Curve: {
                if (!value.is_array()) return Fail("an array of curve keys", value);
                // The keys start from Keyframe's defaults, so a part missing from the JSON takes
                // its default and not the value from the curve being replaced.
                std::vector<Keyframe> keys(value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    Keyframe& key = keys[i];
                    Enter(i);
                    if (!ReadParts(value[i], {{"time", &key.time},
                                              {"value", &key.value},
                                              {"inTangent", &key.inTangent},
                                              {"outTangent", &key.outTangent}})) {
                        return false;
                    }
                    Leave();
                }
                // Assigned once all keys are read, so a bad key leaves the old curve whole.
                field.As<Curve>() = Curve(std::move(keys));
                return true;
            }
            case FieldKind::ObjectRef: {
                if (value.is_null()) return field.info->refSet(field.ptr, nullptr);
                // For anything but an object the iterator is end(), which leaves `id` empty. One
                // message thus covers a wrong type, a missing "instanceID" and an id that is no
                // integer.
                auto it = value.is_object() ? value.find("instanceID") : value.end();
                std::optional<int64_t> id = it != value.end() ? JsonInteger(*it) : std::nullopt;
                if (!id) return Fail("{\"instanceID\": n}", value);
                Object* current = field.info->refGet(field.ptr);
                // A reference that already holds this object is left alone. This spares the search
                // and also keeps a target that the walk through the scene would not find.
                if (current && current->InstanceId() == *id) return true;
                Object* target = *id == 0 ? nullptr : FindLiveObject(static_cast<int>(*id));
                // An object that is gone, or of another type, leaves the reference null.
                if (!field.info->refSet(field.ptr, target)) field.info->refSet(field.ptr, nullptr);
                return true;
            }
            case FieldKind::Asset:
                if (value.is_null()) return field.info->assetSet(field.ptr, nullptr);
                // The object's content is not looked at. Id 0 therefore does not clear an asset,
                // though it clears an object reference; null does.
                if (!value.is_object()) return Fail("{\"instanceID\": n}", value);
                return true;  // assets have no identity in this format: keep the one we have
            case FieldKind::List: {
                if (!value.is_array()) return Fail("an array", value);
                // The size is set before the elements are read, so a failure at index 2 of 5
                // leaves a list of 5 with the first two read.
                field.info->listResize(field.ptr, value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    Enter(i);
                    if (!Read(field.info->listElement(field.ptr, i), value[i])) return false;
                    Leave();
                }
                return true;
            }
            case FieldKind::Record: {
                if (!value.is_object()) return Fail("an object", value);
                // Goes through the record's fields rather than the JSON's keys: a field missing
                // from the text keeps its value, and a key that names no field is passed over
                // without a report.
                for (const NamedField& sub : ListFields(field)) {
                    auto it = value.find(sub.name);
                    if (it == value.end()) continue;
                    Enter(sub.name);
                    if (!Read(sub.field, *it)) return false;
                    Leave();
                }
                return true;
            }
        }
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    struct Part {
        const char* name;
        float* target;
    };

    // Null becomes NaN, the counterpart of what FloatJson and DoubleJson write for numbers that
    // are not finite.
    template <class F>
    bool ReadNumber(F& target, const Json& value) {
        if (value.is_null()) {
            target = std::numeric_limits<F>::quiet_NaN();
            return true;
        }
        if (!value.is_number()) return Fail("a number", value);
        target = value.get<F>();
        return true;
    }

    // Sets the named floats through their pointers, and a part that is absent stays as it was:
    // {"y": 5} read into (1, 2) gives (1, 5). If a later part fails, the earlier ones are already
    // written.
    bool ReadParts(const Json& value, std::initializer_list<Part> parts) {
        if (!value.is_object()) return Fail("an object", value);
        for (const Part& part : parts) {
            auto it = value.find(part.name);
            if (it == value.end()) continue;
            Enter(part.name);
            if (!ReadNumber(*part.target, *it)) return false;
            Leave();
        }
        return true;
    }

    // Remembers the path's length before extending it, so Leave can cut back without knowing how
    // long the added part was. From "/a", Enter(3) marks 2 and makes "/a/3", and Leave returns to
    // "/a".
    void Enter(std::string_view key) {
        marks_.push_back(path_.size());
        AppendJsonPointer(path_, key);
    }
    void Enter(size_t index) {
        marks_.push_back(path_.size());
        AppendJsonPointer(path_, index);
    }
    // Undoes the latest Enter. The calls must pair up and nest, as back() on an empty vector is
    // undefined.
    void Leave() {
        path_.resize(marks_.back());
        marks_.pop_back();
    }

    // Uses path_ as it stands, so it has to be called before the matching Leave. The root has an
    // empty path and is shown as "/".
    bool Fail(std::string_view expected, const Json& value) {
        error_ = fmt::format("{}: expected {}, got {}", path_.empty() ? "/" : path_, expected,
                             DescribeJson(value));
        return false;
    }

    std::string path_;
    std::vector<size_t> marks_;
    std::string error_;
};

}  // namespace

std::string WriteRecordJson(const FieldRef& record) {
    // An indent of -1 puts everything on one line. With the replace handler, a string that is not
    // valid UTF-8 gets replacement characters; the library's default would throw.
    return ValueJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Malformed text is turned away before the record is touched, but a value of the wrong form is
// found only while the fields are being filled, so false can leave a partly updated record.
// `error` may be null and is written only on failure.
bool ReadRecordJson(std::string_view text, const FieldRef& record, std::string* error) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok) {
        if (error) {
            *error = parsed.failure.jsonPath.empty()
                         ? parsed.failure.message
                         : parsed.failure.jsonPath + ": " + parsed.failure.message;
        }
        return false;
    }
    Reader reader;
    // Keys named twice do not stop the reading: the parser has already kept the last value, and
    // its list of them is not consulted here.
    if (!reader.Read(record, parsed.value)) {
        if (error) *error = reader.Error();
        return false;
    }
    return true;
}

}  // namespace engine::detail
