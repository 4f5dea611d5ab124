/*
 * Gathers what Reflect reports into a vector by passing it a visitor that only appends, so callers
 * can loop over the fields or search them by name.
 */
#include "engine/core/field_list.h"

#include "engine/core/component.h"

namespace engine {

namespace {
class Collector final : public Fields {
public:
    explicit Collector(std::vector<NamedField>& out) : out_(out) {}
    void Field(std::string_view name, FieldRef field) override { out_.push_back({name, field}); }

private:
    std::vector<NamedField>& out_;
};
}  // namespace

std::vector<NamedField> ListFields(Component& component) {
    std::vector<NamedField> fields;
    Collector collect(fields);
    component.Reflect(collect);
    return fields;
}

// `record.kind` must be Record, since the other kinds leave recordReflect null.
std::vector<NamedField> ListFields(const FieldRef& record) {
    std::vector<NamedField> fields;
    Collector collect(fields);
    record.info->recordReflect(record.ptr, collect);
    return fields;
}

// Names must match exactly and the first duplicate wins. The result points into `fields`, so it
// lasts only as long as that vector is unchanged.
const NamedField* FindField(const std::vector<NamedField>& fields, std::string_view name) {
    for (const auto& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace engine
