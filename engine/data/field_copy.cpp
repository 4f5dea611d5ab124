/*
 * Copies reflected fields between two values of one type by position: both Reflect calls push
 * their fields onto one shared stack, and the two runs are then walked in step. CopyComponent
 * starts the walk, CopyPairs matches the entries, and CopyField copies one value, going back to
 * CopyPairs for a record and to itself for list elements. Each level cuts the stack back to where
 * it began, so one buffer serves every depth.
 */
#include "engine/data/field_copy.h"

#include <cstring>

#include "engine/log/check.h"

namespace engine {

namespace {

// Drops the field names, since pairing goes by position alone: Reflect must list the same fields
// in the same order on both sides.
class Collector final : public Fields {
public:
    explicit Collector(std::vector<FieldRef>& out) : out_(out) {}
    void Field(std::string_view, FieldRef field) override { out_.push_back(field); }

private:
    std::vector<FieldRef>& out_;
};

}  // namespace

void FieldCopier::CopyComponent(Component& from, Component& to) {
    Collector collect(stack_);
    size_t start = stack_.size();
    from.Reflect(collect);
    size_t middle = stack_.size();
    to.Reflect(collect);
    CopyPairs(start, middle);
}

// The second run must end at the top of the stack. With start 0 and middle 3 the stack holds 6
// entries, paired 0-3, 1-4 and 2-5; a record at pair 1 pushes its own runs from 6 up and cuts back
// to 6 before pair 2 is read.
void FieldCopier::CopyPairs(size_t start, size_t middle) {
    // Indices, not references: nested records push onto the same buffer.
    const size_t count = middle - start;
    ENGINE_CHECK(count == stack_.size() - middle,
                 "the two Reflect lists of one type differ ({0} and {1} fields)", count,
                 stack_.size() - middle);
    for (size_t i = 0; i < count; ++i) {
        FieldRef from = stack_[start + i];
        FieldRef to = stack_[middle + i];
        CopyField(from, to);
    }
    stack_.resize(start);
}

void FieldCopier::CopyField(const FieldRef& from, const FieldRef& to) {
    // Past this check both sides share one `info`, so its functions fit either pointer.
    if (from.kind != to.kind || from.info != to.info) return;
    switch (from.kind) {
        case FieldKind::Bool:
            to.As<bool>() = from.As<bool>();
            break;
        case FieldKind::Int:
            to.As<int32_t>() = from.As<int32_t>();
            break;
        case FieldKind::Int64:
            to.As<int64_t>() = from.As<int64_t>();
            break;
        case FieldKind::Float:
            to.As<float>() = from.As<float>();
            break;
        case FieldKind::Double:
            to.As<double>() = from.As<double>();
            break;
        case FieldKind::String:
            to.As<std::string>() = from.As<std::string>();
            break;
        case FieldKind::Enum:
            // Only the size of the enum is known here, not its C++ type, so its bytes are copied.
            std::memcpy(to.ptr, from.ptr, static_cast<size_t>(from.info->enumSize));
            break;
        case FieldKind::Vec2:
            to.As<Vec2>() = from.As<Vec2>();
            break;
        case FieldKind::Vec3:
            to.As<Vec3>() = from.As<Vec3>();
            break;
        case FieldKind::Vec4:
            to.As<Vec4>() = from.As<Vec4>();
            break;
        case FieldKind::Quat:
            to.As<Quat>() = from.As<Quat>();
            break;
        case FieldKind::Color:
            to.As<Color>() = from.As<Color>();
            break;
        case FieldKind::Curve:
            to.As<Curve>() = from.As<Curve>();
            break;
        case FieldKind::ObjectRef: {
            Object* target = from.info->refGet(from.ptr);
            // A null reference stays null and never reaches the remap function.
            if (target && remap_) target = remap_(context_, target);
            to.info->refSet(to.ptr, target);
            break;
        }
        case FieldKind::Asset:
            if (from.info == to.info && from.info->assetCopy) {
                from.info->assetCopy(from.ptr, to.ptr);
            } else {
                to.info->assetSet(to.ptr, from.info->assetGet(from.ptr));
            }
            break;
        case FieldKind::List: {
            size_t size = from.info->listSize(from.ptr);
            // Resize before taking element addresses, because resizing may move the elements.
            to.info->listResize(to.ptr, size);
            for (size_t i = 0; i < size; ++i) {
                CopyField(from.info->listElement(from.ptr, i), to.info->listElement(to.ptr, i));
            }
            break;
        }
        case FieldKind::Record: {
            Collector collect(stack_);
            size_t start = stack_.size();
            from.info->recordReflect(from.ptr, collect);
            size_t middle = stack_.size();
            to.info->recordReflect(to.ptr, collect);
            CopyPairs(start, middle);
            break;
        }
    }
}

}  // namespace engine
