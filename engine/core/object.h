#pragma once
// Base of every runtime object that game code may reference: scene objects and components.
// Each object owns a slot in the object table; the slot's generation changes when the object is
// destroyed, which is how a Ref<T> knows that its object is gone.

#include <cstdint>
#include <string>

namespace engine {

/// Slot index and generation of a live object. Generations never repeat within a process.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Number unique among the objects of this run; written as {"instanceID": n} in plain records.
    int InstanceId() const { return instanceId_; }
    ObjectHandle Handle() const { return handle_; }
    /// False once the object has been destroyed (its Refs are null from then on).
    bool IsAlive() const { return alive_; }

    /// True while `handle` names a live object.
    static bool IsLive(ObjectHandle handle);
    /// Starts instance ids again from 1 (a new world does this, so runs are repeatable).
    static void ResetInstanceIds();

protected:
    /// Marks the object dead and frees its slot; its memory stays valid until its owner frees it.
    void MarkDestroyed();

private:
    friend class Scene;
    friend class SceneObject;
    ObjectHandle handle_;
    int instanceId_ = 0;
    bool alive_ = true;
};

}  // namespace engine
