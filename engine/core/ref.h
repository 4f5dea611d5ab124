#pragma once
// Ref<T>: a weak handle to a scene object or component. It turns null when its object is
// destroyed; game code keeps Refs across frames, never raw pointers.

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/log/check.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), handle_(object ? object->Handle() : ObjectHandle{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when it was never set or has been destroyed.
    T* Get() const { return Object::IsLive(handle_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* object = Get();
        ENGINE_CHECK(object, "dereferenced a null or destroyed Ref<{0}>", typeid(T).name());
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    /// The same object seen as another type (null when it is not one).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    /// Raw handle fields, for the data layer (copies remap them).
    ObjectHandle Handle() const { return handle_; }
    T* Unchecked() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine
