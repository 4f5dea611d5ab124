#pragma once
// Keeping a stored value that the game cannot use, before the game starts over with a default
// that would overwrite it: the value is copied as it is (same type) to a backup key that no
// earlier backup holds.

#include <string>
#include <string_view>

namespace sniper {

/// Copies the stored value of `key` to "<key>_corrupt", or, when earlier backups exist, to the
/// first free "<key>_corrupt_2", "<key>_corrupt_3", ... Returns the backup key; empty when the
/// key is missing or the copy failed (the store logs why).
std::string KeepDamagedValue(std::string_view key);

}  // namespace sniper
