#pragma once
// Registers the path components under the names content files use.

namespace engine {

class ComponentRegistry;

/// SplinePath and SplineMover.
void RegisterPathComponents(ComponentRegistry& registry);

}  // namespace engine
