/*
 * Records each QLog as the shared instance on creation, unconditionally, so a later one replaces
 * an earlier one.
 */
#include "game/foundation/q_log.h"

#include "engine/core/single_instance.h"

namespace sniper {

QLog* QLog::Instance() {
    return engine::SingleInstance<QLog>::Recorded();
}

void QLog::OnCreate() {
    engine::SingleInstance<QLog>::Record().instance = this;
}

void QLog::Reflect(engine::Fields& f) {
    f("data", data);
    f("colors", colors);
}

}  // namespace sniper
