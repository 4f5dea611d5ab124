#pragma once

#include "game/ui/panel.h"
