#pragma once

#include "app/options.h"

namespace sniper::app {

/// Loads every content file and prints every error, then checks that each level of the level
/// database can be played as meant; exit status 1 when there is any error or finding.
int RunContentCheck(const Options& options);

}  // namespace sniper::app
