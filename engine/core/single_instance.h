#pragma once
// The single-instance pattern of the game's managers, written once.
//
// A manager's static Instance() finds the loaded component of its class on first use, records it
// and runs its set-up once; a second component of the class resolves the duplicate at its own
// creation, as the manager chooses. The record lives in the running World, so every world (and
// every test) starts without one.

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/loop/world.h"

namespace engine {

template <class T>
struct InstanceRecord {
    Ref<T> instance;
    bool isInitialized = false;
};

/// What a newly created component does when another instance is already recorded.
enum class DuplicatePolicy {
    DestroyNewObject,       // destroy the new component's scene object
    DestroyNewComponent,    // destroy only the new component
    ReplaceOlder,           // destroy the older component's object; the new one becomes the instance
    ReplaceOlderComponent,  // destroy only the older component; the new one becomes the instance
};

template <class T>
class SingleInstance {
public:
    static InstanceRecord<T>& Record() { return World::Current().Statics<InstanceRecord<T>>(); }

    /// The recorded instance, or null (no lookup).
    static T* Recorded() { return Record().instance.Get(); }

    /// The recorded instance; when none is recorded (or it was destroyed), looks up the first
    /// loaded T, records it and runs `setUp(instance)` on it. Null when the scene has none.
    template <class SetUp>
    static T* Get(SetUp&& setUp) {
        auto& record = Record();
        if (T* instance = record.instance.Get()) return instance;
        T* found = World::Current().GetScene().template FindFirst<T>();
        record.instance = found;
        if (found) {
            setUp(*found);
            record.isInitialized = true;
        }
        return found;
    }

    /// At a component's creation: the first one to come records itself (through `get`, which
    /// runs the lookup and set-up); a later one is resolved by `policy`. Returns true when `self`
    /// is the instance afterwards.
    template <class GetInstance>
    static bool Claim(T& self, DuplicatePolicy policy, GetInstance&& get) {
        T* current = Recorded();
        if (!current) current = get();
        if (!current || current == &self) return current == &self;
        switch (policy) {
            case DuplicatePolicy::DestroyNewObject:
                Destroy(self.Owner());
                return false;
            case DuplicatePolicy::DestroyNewComponent:
                Destroy(self);
                return false;
            case DuplicatePolicy::ReplaceOlder:
                Destroy(current->Owner());
                Record().instance = &self;
                return true;
            case DuplicatePolicy::ReplaceOlderComponent:
                Destroy(*current);
                Record().instance = &self;
                return true;
        }
        return false;
    }
};

}  // namespace engine
