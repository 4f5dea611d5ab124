#pragma once
// FieldReader: reads content JSON into reflected fields (see fields.h). Scene and template files,
// materials, sprites, clips and animation controllers all read their values through it, so a
// mistake reads the same everywhere: the file, the JSON path and what was expected. Every problem
// is reported and reading goes on; a value that cannot be read leaves its field as it was.
//
// Values as content files write them: true/false; numbers; strings; enums by name (enum_names.h)
// or by number; vectors [x, y(, z(, w))]; rotations [x, y, z] in Euler degrees; curves as arrays
// of keys ([time, value], [time, value, in, out] or {"time", "value", "inTangent", "outTangent"});
// assets as content paths or null; lists as arrays; records as objects of their fields. Object
// references ({"ref": "A/B"}) are for scene files, whose reader resolves them once the whole file
// is built; so are scene-object layers, by number or by name (layer_names.h).
//
// Colours: [r, g, b] or [r, g, b, a] with channels 0 … 1; "#RRGGBB" or "#RRGGBBAA" (either case);
// or a name, in any case: "clear" (black with alpha 0) or one of Color::Parse's names, "white",
// "black", "red", "green" (#008000), "blue", "yellow", "orange", "cyan", "magenta", "grey"/"gray".

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/fields.h"
#include "engine/data/content_error.h"

namespace engine {

class AssetStore;

class FieldReader {
public:
    /// Problems are reported under `file`; asset fields load through `store` (left empty without).
    FieldReader(std::string file, AssetStore* store, ContentErrors& errors);
    virtual ~FieldReader() = default;
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    const std::string& File() const { return file_; }
    void Error(std::string jsonPath, std::string message);
    /// True for a JSON object; otherwise reports "expected <what>, got ..." and returns false.
    bool ExpectObject(const Json& value, std::string_view what, const std::string& jsonPath = "");

    /// Reads `value` into `field`. `fieldPath` names the field, dotted from its owner
    /// ("_waypoints.2.target"); its last part names a record in messages. False when the value
    /// (or a part of it) was not of the expected form; an asset that fails to load is reported at
    /// the value but does not count, since the fault is in the other file.
    bool ReadValue(const FieldRef& field, std::string_view fieldPath, const Json& value,
                   const std::string& jsonPath);

    /// Reads an object of fields: each key names one of `fields` (a key that names none is
    /// reported as an unknown field of `owner`, and reading goes on); keys in `skip` are left to
    /// the caller. False when the value is no object or a field's value could not be read.
    bool ReadFields(const std::vector<NamedField>& fields, std::string_view owner, const Json& values,
                    const std::string& jsonPath, std::initializer_list<std::string_view> skip = {});

    /// ReadFields on the fields of a record (a struct with Reflect).
    template <class T>
    requires detail::Record<T>
    bool ReadRecord(T& record, std::string_view owner, const Json& values, const std::string& jsonPath,
                    std::initializer_list<std::string_view> skip = {}) {
        return ReadFields(ListFields(MakeFieldRef(record)), owner, values, jsonPath, skip);
    }

    /// A scene object's layer: a number 0 … 31, or a name the installed layer lookup knows. Reports
    /// anything else, with the names it would take, and returns nullopt.
    std::optional<int> ReadLayer(const Json& value, const std::string& jsonPath);

    /// Calls `visit(name, value)` with each named value of an object ("colors": {"_BaseColor": ...})
    /// read as a T; a value that cannot be read is reported and left out.
    template <class T, class Visit>
    void ReadNamedValues(const Json& values, const std::string& jsonPath, Visit&& visit) {
        if (!values.is_object()) {
            Error(jsonPath, "expected an object of named values" + Got(values));
            return;
        }
        for (const auto& [name, item] : values.items()) {
            T value{};
            if (ReadValue(MakeFieldRef(value), name, item, At(jsonPath, name))) visit(name, std::move(value));
        }
    }

    /// Calls `visit(element, jsonPath)` with each element of the array `object[key]`; nothing
    /// when the key is absent, a report when it is no array.
    template <class Visit>
    void ForEachElement(const Json& object, std::string_view key, const std::string& jsonPath,
                        Visit&& visit) {
        auto it = object.find(key);
        if (it == object.end()) return;
        const std::string listPath = At(jsonPath, key);
        if (!it->is_array()) {
            Error(listPath, "expected an array" + Got(*it));
            return;
        }
        for (size_t i = 0; i < it->size(); ++i)
            visit((*it)[i], At(listPath, i));
    }

    /// `jsonPath` + "/key" or "/index".
    static std::string At(std::string_view jsonPath, std::string_view key);
    static std::string At(std::string_view jsonPath, size_t index);
    /// ", got <the value>", the end of a message that says what was expected.
    static std::string Got(const Json& value);

protected:
    /// An object reference at the field being read (the reader's FieldPath()). Only scene files
    /// hold objects to refer to; elsewhere a reference is reported.
    virtual bool ReadReference(const FieldRef& field, const Json& value, const std::string& jsonPath);
    /// The dotted path of the field being read, from the top field given to ReadValue or
    /// ReadFields.
    const std::string& FieldPath() const { return fieldPath_; }
    AssetStore* Store() const { return store_; }
    ContentErrors& Errors() { return errors_; }

private:
    bool ReadObject(const std::vector<NamedField>& fields, std::string_view owner, const Json& values,
                    const std::string& jsonPath, std::initializer_list<std::string_view> skip);
    bool Read(const FieldRef& field, std::string_view label, const Json& value, const std::string& jsonPath);
    bool ReadInteger(const FieldRef& field, const Json& value, const std::string& jsonPath);
    bool ReadEnum(const FieldRef& field, const Json& value, const std::string& jsonPath);
    bool ReadCurve(const FieldRef& field, const Json& value, const std::string& jsonPath);
    bool ReadAsset(const FieldRef& field, const Json& value, const std::string& jsonPath);
    bool ReadList(const FieldRef& field, std::string_view label, const Json& value,
                  const std::string& jsonPath);

    std::string file_;
    AssetStore* store_;
    ContentErrors& errors_;
    std::string fieldPath_;
};

}  // namespace engine
