#pragma once
// FieldCopier: copies reflected field values between two values of the same type by walking
// both Reflect lists side by side. Lists are resized and copied element by element, records
// recursively, assets shared; references go through an optional remapping (copies of a tree
// point into the copy). One copier reuses its buffers, so copying allocates only where the
// values themselves do (strings, lists).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class FieldCopier {
public:
    /// Maps a referenced object to the object the copy should reference.
    using RemapFn = Object* (*)(const void* context, Object* target);

    /// References are remapped through `remap` from now on (null: kept as they are).
    void SetRemap(RemapFn remap, const void* context) {
        remap_ = remap;
        context_ = context;
    }

    /// Copies every reflected field of `from` into `to`; both must be of the same class.
    void CopyComponent(Component& from, Component& to);
    /// Copies one field; fields of different kinds or types are left alone.
    void CopyField(const FieldRef& from, const FieldRef& to);

private:
    void CopyPairs(size_t start, size_t middle);

    RemapFn remap_ = nullptr;
    const void* context_ = nullptr;
    // Both field lists of every record being copied, innermost last.
    std::vector<FieldRef> stack_;
};

}  // namespace engine
