#pragma once

#include "app/options.h"

namespace sniper::app {

/// Loads every content file and prints every error; exit status 1 when there is any.
int RunContentCheck(const Options& options);

}  // namespace sniper::app
