#pragma once

#include <string>

#include "game/ui/widget.h"
#include "game/flow/screen.h"
