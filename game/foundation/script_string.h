#pragma once
// ScriptString<T>: a MonoString whose component is expected to be a T.

#include "game/foundation/mono_string.h"

namespace sniper {

template <class T>
class ScriptString : public MonoString {
public:
    ScriptString() = default;
    /// Takes over the name and the component of `source`.
    explicit ScriptString(const MonoString& source) : MonoString(source) {}

    /// The component as a T, or null.
    T* Value() const { return MonoString::Value<T>(); }
};

}  // namespace sniper
