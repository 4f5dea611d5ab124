#pragma once
// QLog: a table of class names and colours that developers fill in the scene. Nothing reads it;
// it stays because scenes carry it.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/math/color.h"

namespace sniper {

class QLog : public engine::Behaviour {
public:
    struct QLogData {
        std::string className;
        void Reflect(engine::Fields& f) { f("className", className); }
    };

    std::vector<QLogData> data;
    std::vector<engine::Color> colors;

    /// The last QLog created in the running world, or null.
    static QLog* Instance();

    void CacheColors() {}
    void DecacheColors() {}

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace sniper
