#pragma once
// Status of a rifle skin: an integer kept in the progress record; no values are named.

#include <cstdint>

namespace sniper::Leveling {

enum class Status : int32_t {};

}  // namespace sniper::Leveling
