/*
 * Keeps one arrow copy per target. Each frame, once a camera is set, it drops targets that no
 * longer exist, then projects the others to the screen and hides or places their arrows. Entries
 * are made in the Add that takes a single reference, where the span overloads end up too. The
 * on-screen list is kept beside the entries, so RemoveTarget and Clear have to update both.
 */
#include "game/actors/arrow_pointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/data/copy.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace sniper {

namespace {
using Single = engine::SingleInstance<ArrowPointer>;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

ArrowPointer* ArrowPointer::Instance() {
    return Single::Get([](ArrowPointer&) {});
}

void ArrowPointer::OnCreate() {
    ArrowPointer* current = Single::Recorded();
    if (!current) current = Instance();
    // The instance registered first stays and a later one destroys its own object, the reverse of
    // what CameraShake does.
    if (current && current != this) {
        engine::Log::Info("Destroying {0}, caused by one singleton instance", Owner().Name());
        engine::Destroy(Owner());
    }
}

void ArrowPointer::SetCamera(engine::Camera* camera) {
    _camera = camera;
}

void ArrowPointer::Add(std::span<const engine::Ref<engine::Transform>> targets) {
    for (const auto& target : targets)
        Add(target);
}

void ArrowPointer::Add(std::span<engine::Transform* const> targets) {
    for (engine::Transform* target : targets)
        Add(target);
}

void ArrowPointer::Add(engine::Ref<engine::Transform> target) {
    // Without a template no entry is made, so targets added before _arrowImage is set are not
    // remembered for later.
    if (!target || !_arrowImage) return;
    const engine::Transform* added = target.Get();
    if (std::any_of(_targetArrowDictionary.begin(), _targetArrowDictionary.end(),
                    [added](const Entry& e) { return e.target == added; })) {
        return;
    }
    engine::SceneObject& copy =
        engine::CreateCopy(_arrowImage->Owner(), _container ? &_container->Owner() : nullptr);
    copy.SetActive(false);
    engine::UiRect* arrow = copy.Get<engine::UiRect>();
    // Laid out once now: before an element's first layout its copied anchored position decides,
    // and would put the arrow back where the template sits when it first shows.
    if (arrow) arrow->Resolve();
    _targetArrowDictionary.push_back({target, arrow});
}

void ArrowPointer::RemoveTarget(engine::Ref<engine::Transform> target) {
    const engine::Transform* removed = target.Get();
    // A target that is already destroyed has no address to match; its entry is left to
    // DropDestroyedTargets.
    if (!removed) return;
    auto it = std::find_if(_targetArrowDictionary.begin(), _targetArrowDictionary.end(),
                           [removed](const Entry& e) { return e.target == removed; });
    if (it == _targetArrowDictionary.end()) return;
    if (it->arrow) engine::Destroy(it->arrow->Owner());
    RemoveFromScreenList(removed);
    _targetArrowDictionary.erase(it);
}

void ArrowPointer::Clear() {
    for (const Entry& entry : _targetArrowDictionary) {
        if (entry.arrow) engine::Destroy(entry.arrow->Owner());
    }
    _targetsOnAScreen.clear();
    _targetArrowDictionary.clear();
}

engine::UiRect* ArrowPointer::ArrowOf(const engine::Transform* target) const {
    // Null is turned away before the search, as it could otherwise match an entry whose target is
    // destroyed.
    if (!target) return nullptr;
    for (const Entry& entry : _targetArrowDictionary) {
        if (entry.target == target) return entry.arrow.Get();
    }
    return nullptr;
}

void ArrowPointer::OnFrame() {
    if (!_camera) return;
    DropDestroyedTargets();
    PlaceArrows();
}

void ArrowPointer::DropDestroyedTargets() {
    const bool anyGone = std::any_of(_targetArrowDictionary.begin(), _targetArrowDictionary.end(),
                                     [](const Entry& e) { return !e.target; });
    if (!anyGone) return;
    // Collected before the rebuild, because Clear empties the list they are read from. Their order
    // is kept.
    std::vector<engine::Ref<engine::Transform>> survivors;
    for (const Entry& entry : _targetArrowDictionary) {
        if (entry.target) survivors.push_back(entry.target);
    }
    // Every arrow is rebuilt, the survivors' too, each hidden until placed below.
    Clear();
    Add(survivors);
}

void ArrowPointer::PlaceArrows() {
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    // On a 1920 by 1080 screen the margins are 96 and 54, so a target counts as on screen with x
    // between 96 and 1824 and y between 54 and 1026, the limits themselves excluded.
    const float mx = kMargin * width;
    const float my = kMargin * height;
    for (const Entry& entry : _targetArrowDictionary) {
        engine::UiRect* arrow = entry.arrow.Get();
        if (!arrow || !entry.target) continue;
        const engine::Vec3 p = _camera->WorldToScreen(entry.target->Position());
        // The angle of the point seen from the screen's lower-left corner.
        const engine::Vec2 d = engine::Normalized(engine::Vec2{p.x, p.y});
        float angle = std::atan2(d.y, d.x) * kRadToDeg;
        // atan2 gives -180 to 180 degrees; this brings it to 0 to 360. A point at (100, -100)
        // gives -45, which becomes 315.
        if (angle < 0) angle += 360.0f;
        arrow->GetTransform().SetLocalRotation(engine::Euler(0, 0, angle));

        const bool onScreen = my < p.y && p.y < height - my && mx < p.x && p.x < width - mx;
        if (onScreen) {
            // This branch runs in each frame the target stays on screen, so without the search the
            // list would gain a duplicate every time.
            if (std::find(_targetsOnAScreen.begin(), _targetsOnAScreen.end(), entry.target) ==
                _targetsOnAScreen.end()) {
                _targetsOnAScreen.push_back(entry.target);
            }
            arrow->Owner().SetActive(false);
        } else {
            // On the same 1920 by 1080 screen a target at (2500, 600) puts its arrow at (1824,
            // 600): only the coordinate beyond a margin changes.
            const float x = engine::Clamp(p.x, mx, width - mx);
            const float y = engine::Clamp(p.y, my, height - my);
            arrow->GetTransform().SetPosition({x, y, 0});
            RemoveFromScreenList(entry.target.Get());
            arrow->Owner().SetActive(true);
        }
    }
}

void ArrowPointer::RemoveFromScreenList(const engine::Transform* target) {
    std::erase_if(_targetsOnAScreen,
                  [target](const engine::Ref<engine::Transform>& t) { return t == target; });
}

void ArrowPointer::OnDeactivate() {
    for (const Entry& entry : _targetArrowDictionary) {
        // The arrows can hang under a container elsewhere in the scene, so they are hidden one by
        // one here. The entries stay, and the next PlaceArrows shows those that are needed.
        if (entry.arrow) entry.arrow->Owner().SetActive(false);
    }
}

void ArrowPointer::Reflect(engine::Fields& f) {
    f("_arrowImage", _arrowImage);
    f("_container", _container);
}

}  // namespace sniper
