#pragma once
// Limits on what one content file may ask of the loader. A broken or hostile file must not be
// able to exhaust the stack or memory; the shipped levels stay far below every one of them
// (the biggest level expands to under 800 objects nested 7 deep, the deepest file nests 20).

#include <cstddef>

namespace engine {

/// Arrays and objects nested inside one another in one JSON file. Reading stops at a deeper
/// file before the value is built, so nothing downstream ever walks such a value.
inline constexpr int kMaxJsonDepth = 256;

/// Scene objects nested inside one another in a file, counting the objects of the templates it
/// includes: deep trees are walked recursively when copied, destroyed and drawn.
inline constexpr int kMaxObjectDepth = 100;

/// Scene objects one file may expand to, counting every copy of the templates it includes, so
/// that a few files that include each other several times cannot fill memory.
inline constexpr size_t kMaxObjectsPerFile = 100'000;

}  // namespace engine
