/*
 * Counts haptic pulses per world and forwards each one to the output callback when set.
 */
#include "engine/services/haptics.h"

#include "engine/loop/world.h"

namespace engine {

Haptics& Haptics::Get() {
    return World::Current().Statics<Haptics>();
}

void Haptics::Pulse(HapticPulse pulse) {
    (pulse == HapticPulse::Light ? light_ : medium_)++;
    if (output) output(pulse);
}

}  // namespace engine
