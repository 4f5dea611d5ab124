#pragma once
// Singleton<T>: base of a behaviour that exists once. The first T to be created (or to be found
// by an early Instance() call) is the instance; a later T removes its own scene object at
// creation. T supplies the set-up step Initialize.

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/single_instance.h"

namespace sniper::Leveling {

template <class T>
class Singleton : public engine::Behaviour {
public:
    /// The instance; looked up among the loaded components (and set up) when none is recorded.
    /// Null when the scene has none.
    static T* Instance() {
        return engine::SingleInstance<T>::Get([](T& instance) { instance.Initialize(); });
    }

    void OnCreate() override {
        auto& record = engine::SingleInstance<T>::Record();
        T* recorded = record.instance.Get();
        T& self = static_cast<T&>(*this);
        if (!recorded) {
            record.instance = &self;
            record.isInitialized = true;
        } else if (recorded != &self) {
            engine::Destroy(Owner());
            return;
        }
        self.Initialize();
    }

protected:
    virtual void Initialize() = 0;
};

}  // namespace sniper::Leveling
