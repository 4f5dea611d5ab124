#pragma once
// AudioListener: where the world is heard from; put it on the main camera. With several active
// listeners the first one activated counts.

#include "engine/core/behaviour.h"

namespace engine {

class AudioModule;

class AudioListener : public Behaviour {
public:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AudioModule;
    int activeSlot_ = -1;
};

}  // namespace engine
