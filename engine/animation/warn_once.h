#pragma once
// Warnings about designer data met while animating (an unknown parameter, a missing event
// handler) repeat every frame; each is written once per world.

#include <string>
#include <string_view>

namespace engine {

/// Writes `message` as a warning the first time `key` is seen in the running world.
void WarnOnce(std::string key, std::string_view message);

}  // namespace engine
