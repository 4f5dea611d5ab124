/*
 * Formats amounts through Utility::FormatK, turning a missing result into an empty string.
 */
#include "game/effects/money_text.h"

#include "game/foundation/utility.h"

namespace sniper {

std::string MoneyText(double amount) {
    return Utility::FormatK(amount, "N0", 1000, 1000, false, true).value_or(std::string());
}

}  // namespace sniper
