#pragma once
// DebugToolAdapter: lets buttons of any scene reach the one kept DebugTool.

#include "engine/core/behaviour.h"

namespace sniper {

class DebugToolAdapter : public engine::Behaviour {
public:
    void LoadScene0();
    void LoadScene1();
};

}  // namespace sniper
