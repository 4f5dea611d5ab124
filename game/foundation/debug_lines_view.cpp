#include "game/foundation/debug_lines_view.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/paths/path_debug_lines.h"
#include "game/foundation/debug_draw.h"

namespace sniper {

void DebugLinesView::OnActivate() {
    // The sinks hold a Ref, so a sink left behind by accident draws into nothing.
    const engine::Ref<DebugLinesView> self(this);
    DebugDraw::SetSink([self](const DebugDraw::Segment& segment) {
        if (self) self->Add(segment.from, segment.to, segment.color, segment.seconds);
    });
    engine::SetPathLineSink([self](engine::Vec3 from, engine::Vec3 to, engine::Color color) {
        if (self) self->Add(from, to, color, 0);
    });
}

void DebugLinesView::OnDeactivate() {
    DebugDraw::SetSink({});
    engine::SetPathLineSink({});
    // Switched on again later, the view starts from an empty picture.
    segments_.clear();
    HideFrom(0);
}

void DebugLinesView::Add(engine::Vec3 from, engine::Vec3 to, engine::Color color, float seconds) {
    if (segments_.size() >= kMaxSegments) {
        if (!warnedFull_) {
            engine::Log::Warning("DebugLinesView: more than {} lines at once, the rest are dropped",
                                 kMaxSegments);
            warnedFull_ = true;
        }
        return;
    }
    const double now = engine::World::Current().GetClock().realTime;
    segments_.push_back({from, to, color, now + std::max(0.0f, seconds), false});
}

void DebugLinesView::OnAfterFrame() {
    const double now = engine::World::Current().GetClock().realTime;
    // A segment stays for at least one picture, however short its time: lines drawn after this
    // point of the frame (later in scene order, or after rendering) are shown in the next one.
    std::erase_if(segments_, [now](const Segment& s) { return s.shown && now >= s.expiresAt; });
    size_t drawn = 0;
    for (Segment& segment : segments_) {
        engine::LineRenderer* line = PooledLine(drawn);
        if (!line) break;
        line->SetPosition(0, segment.from);
        line->SetPosition(1, segment.to);
        line->startColor = segment.color;
        line->endColor = segment.color;
        line->width = width;
        line->SetEnabled(true);
        segment.shown = true;
        ++drawn;
    }
    HideFrom(drawn);
}

engine::LineRenderer* DebugLinesView::PooledLine(size_t index) {
    if (index < pool_.size() && pool_[index]) return pool_[index].Get();
    engine::Scene* scene = Owner().GetScene();
    if (!scene) return nullptr;
    if (!material_) material_ = std::make_shared<engine::Material>("unlit");
    engine::SceneObject& object = scene->CreateObject("Line", &Owner());
    object.SetLayer(Owner().Layer());
    auto& line = object.Add<engine::LineRenderer>();
    line.SetSharedMaterial(material_);
    line.castShadows = false;
    line.receiveShadows = false;
    line.positions.resize(2);
    if (index < pool_.size()) {
        pool_[index] = line;  // a pooled line was destroyed by someone else
    } else {
        pool_.emplace_back(line);
    }
    return &line;
}

void DebugLinesView::HideFrom(size_t index) {
    for (size_t i = index; i < pool_.size(); ++i) {
        if (engine::LineRenderer* line = pool_[i].Get()) line->SetEnabled(false);
    }
}

void DebugLinesView::Reflect(engine::Fields& f) {
    f("width", width);
}

}  // namespace sniper
