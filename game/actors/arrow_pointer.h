#pragma once
// ArrowPointer: for each registered target outside the visible part of the screen, an arrow on
// a screen-space canvas, pinned to the screen border (less a 5% margin) near the target and
// turned towards it. Targets inside the margins hide their arrows and are listed as on screen.

#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"

namespace sniper {

class ArrowPointer : public engine::Behaviour {
public:
    /// Share of the screen's width / height kept free at each border.
    static constexpr float kMargin = 0.05f;

    /// The arrow template, copied per target.
    engine::Ref<engine::UiRect> _arrowImage;
    /// Parent of the copies, on a screen-space overlay canvas.
    engine::Ref<engine::UiRect> _container;

    /// The registered instance; when none is, the first one of the scene.
    static ArrowPointer* Instance();

    /// The camera that targets are projected with.
    void SetCamera(engine::Camera* camera);
    engine::Camera* CurrentCamera() const { return _camera.Get(); }
    /// Gives each target not yet known a hidden copy of the arrow.
    void Add(std::span<const engine::Ref<engine::Transform>> targets);
    void Add(std::span<engine::Transform* const> targets);
    void Add(engine::Ref<engine::Transform> target);
    /// Destroys the target's arrow and forgets the target; unknown targets change nothing.
    void RemoveTarget(engine::Ref<engine::Transform> target);
    /// Destroys every arrow and forgets every target.
    void Clear();

    /// The targets whose screen point is inside the margins.
    const std::vector<engine::Ref<engine::Transform>>& TargetsOnAScreen() const { return _targetsOnAScreen; }
    /// The arrow of a target, or null.
    engine::UiRect* ArrowOf(const engine::Transform* target) const;
    int TargetCount() const { return static_cast<int>(_targetArrowDictionary.size()); }

    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivate() override;
    void Reflect(engine::Fields& f) override;

private:
    struct Entry {
        engine::Ref<engine::Transform> target;
        engine::Ref<engine::UiRect> arrow;
    };

    void DropDestroyedTargets();
    void PlaceArrows();
    void RemoveFromScreenList(const engine::Transform* target);

    std::vector<engine::Ref<engine::Transform>> _targetsOnAScreen;
    /// In the order targets were added.
    std::vector<Entry> _targetArrowDictionary;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace sniper
