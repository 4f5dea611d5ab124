#pragma once
// The amount texts of the money effects: the game's short number format.

#include <string>

namespace sniper {

/// "1.50k" style; empty past the last magnitude suffix.
std::string MoneyText(double amount);

}  // namespace sniper
