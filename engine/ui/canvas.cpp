/*
 * Works out a canvas's size, scale and place, and maps points between it and the screen.
 * EffectiveMode settles the mode first; PixelSize and ScaleFactor build on it, and CanvasSize and
 * UpdatePlacement build on those. Active canvases list themselves per world through OnActivate and
 * OnDeactivate, and RootCanvasesInDrawOrder filters and sorts that list.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// One list per world, holding plain pointers it does not own; OnDeactivate must take a canvas out
// before it is destroyed.
struct CanvasList {
    std::vector<Canvas*> canvases;
};

// Sibling indices from the scene root down: comparing two keys gives scene order.
std::vector<int> SceneOrderKey(const SceneObject& object) {
    // Filled from the object upwards and reversed at the end. The second child of the third root
    // gets {2, 1}; its parent's key {2} is a prefix of that, so parents sort before their
    // children.
    std::vector<int> key;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (o->Parent()) {
            key.push_back(o->SiblingIndex());
        } else {
            int rootIndex = 0;
            if (Scene* scene = o->GetScene()) {
                const auto& roots = scene->Roots();
                for (size_t i = 0; i < roots.size(); ++i) {
                    if (roots[i].get() == o) rootIndex = static_cast<int>(i);
                }
            }
            key.push_back(rootIndex);
        }
    }
    std::reverse(key.begin(), key.end());
    return key;
}

bool NearlyEqual(Vec3 a, Vec3 b) {
    // Compares squared lengths: the tolerance is a distance of 1e-5 up to length 1 and grows with
    // the length of a beyond that, about 1e-3 at length 100.
    return SqrMagnitude(a - b) <= 1e-10f * std::max(1.0f, SqrMagnitude(a));
}

}  // namespace

CanvasRenderMode Canvas::EffectiveMode() const {
    // Without a camera the canvas acts as an overlay. Code that has seen ScreenCamera from here
    // may therefore use worldCamera without a null check.
    if (renderMode == CanvasRenderMode::ScreenCamera && !worldCamera) return CanvasRenderMode::ScreenOverlay;
    return renderMode;
}

Vec2 Canvas::PixelSize() const {
    if (EffectiveMode() == CanvasRenderMode::ScreenCamera) {
        const Camera& camera = *worldCamera;
        return {static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
    }
    World* world = GetWorld();
    if (!world) world = World::TryCurrent();
    Screen screen = world ? world->GetScreen() : Screen{};
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::ScaleFactor() const {
    if (EffectiveMode() == CanvasRenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    Vec2 pixels = PixelSize();
    // Guards the divisions and logarithms below against an empty screen or reference.
    if (pixels.x <= 0 || pixels.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    if (scaleMode == CanvasScaleMode::ScaleWithShortSide)
        return std::min(pixels.x, pixels.y) / std::min(referenceResolution.x, referenceResolution.y);
    // Blending the logarithms makes a 0.5 match treat a screen twice as wide and half as high as
    // the reference like the reference itself.
    float logWidth = std::log2(pixels.x / referenceResolution.x);
    float logHeight = std::log2(pixels.y / referenceResolution.y);
    float match = Clamp01(matchWidthOrHeight);
    // With a 1080 x 1920 reference, a 2160 x 960 screen gives logarithms 1 and -1; a match of 0.5
    // blends them to 0, a scale of 1. Match 0 follows the width alone (2), match 1 the height
    // alone (0.5).
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::CanvasSize() const {
    if (EffectiveMode() == CanvasRenderMode::WorldSpace) {
        const UiRect* rect = Owner().Get<UiRect>();
        return rect ? rect->SizeDelta() : Vec2{0, 0};
    }
    // Screen pixels to canvas units: 2160 x 3840 pixels at scale 2 give 1080 x 1920 units.
    return PixelSize() / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        if (o->Get<Canvas>()) return false;
    }
    return true;
}

Camera* Canvas::ProjectionCamera() const {
    switch (EffectiveMode()) {
        case CanvasRenderMode::ScreenOverlay:
            return nullptr;
        case CanvasRenderMode::ScreenCamera:
            return worldCamera.Get();
        case CanvasRenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

std::optional<Vec2> Canvas::WorldToScreen(Vec3 world) const {
    // UpdatePlacement lays overlay canvases out with one world unit per pixel, so x and y already
    // are the pixel.
    if (EffectiveMode() == CanvasRenderMode::ScreenOverlay) return Vec2{world.x, world.y};
    Camera* camera = ProjectionCamera();
    if (!camera) return std::nullopt;
    Vec3 screen = camera->WorldToScreen(world);
    // A point level with or behind the camera has no place on the screen.
    if (screen.z <= 0) return std::nullopt;
    return Vec2{screen.x, screen.y};
}

std::optional<Vec3> Canvas::ScreenToCanvasPlane(Vec2 pixel) const {
    switch (EffectiveMode()) {
        case CanvasRenderMode::ScreenOverlay:
            return Vec3{pixel.x, pixel.y, GetTransform().Position().z};
        case CanvasRenderMode::ScreenCamera:
            return worldCamera->ScreenToWorld({pixel.x, pixel.y, planeDistance});
        case CanvasRenderMode::WorldSpace: {
            Camera* camera = ProjectionCamera();
            if (!camera) return std::nullopt;
            Ray ray = camera->ScreenRay(pixel);
            const Transform& t = GetTransform();
            Vec3 normal = t.Forward();
            // Intersects the pixel's ray with the canvas plane. A value near zero means the ray
            // runs along the plane, where the division below would blow up; a negative distance
            // means the plane lies behind the ray's start.
            float along = Dot(ray.direction, normal);
            if (std::abs(along) < 1e-8f) return std::nullopt;
            float distance = Dot(t.Position() - ray.origin, normal) / along;
            if (distance < 0) return std::nullopt;
            return ray.origin + ray.direction * distance;
        }
    }
    return std::nullopt;
}

void Canvas::UpdatePlacement() const {
    CanvasRenderMode mode = EffectiveMode();
    // A world-space canvas keeps the transform it was given; only the screen modes are placed
    // here.
    if (mode == CanvasRenderMode::WorldSpace) return;

    const UiRect* rect = Owner().Get<UiRect>();
    Vec2 pivot = rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
    Vec2 pixels = PixelSize();
    float scale = ScaleFactor();
    Vec3 position;
    Quat rotation = kIdentity;
    float worldPerUnit = scale;
    if (mode == CanvasRenderMode::ScreenOverlay) {
        // A centre pivot on a 1080 x 1920 screen lands at (540, 960).
        position = {pivot * pixels, 0.0f};
    } else {
        const Camera& camera = *worldCamera;
        position = camera.ScreenToWorld({pivot * pixels, planeDistance});
        rotation = camera.GetTransform().Rotation();
        float height = pixels.y > 0 ? pixels.y : 1.0f;
        // Measures the screen's height in world units at planeDistance and divides by its pixels.
        // If 1000 pixels span 10 units, a pixel is 0.01 units, and at scale factor 2 a canvas unit
        // is 0.02.
        float worldPerPixel = Distance(camera.ScreenToWorld({0, 0, planeDistance}),
                                       camera.ScreenToWorld({0, height, planeDistance})) /
                              height;
        worldPerUnit = worldPerPixel * scale;
    }

    Transform& t = GetTransform();
    Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3{1, 1, 1};
    auto safeDivide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
    // Divides out the parent's scale so that the final world scale is worldPerUnit: 0.02 under a
    // parent scaled by 2 needs a local 0.01. A parent axis near zero is left undivided.
    Vec3 localScale{safeDivide(worldPerUnit, parentScale.x), safeDivide(worldPerUnit, parentScale.y),
                    safeDivide(worldPerUnit, parentScale.z)};
    if (!NearlyEqual(t.LocalScale(), localScale)) t.SetLocalScale(localScale);
    // Writes only real changes, so a canvas already in place leaves its transform alone. The
    // absolute value is needed because a quaternion and its negative are the same rotation.
    if (!NearlyEqual(t.Position(), position) || std::abs(Dot(t.Rotation(), rotation)) < 1.0f - 1e-7f) {
        t.SetPose(position, rotation);
    }
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.Statics<CanvasList>().canvases) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    struct Keyed {
        Canvas* canvas;
        int rank;
        std::vector<int> order;
    };
    // The order keys are built once per canvas here, since each one walks up the hierarchy and
    // would be costly to rebuild in every comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(roots.size());
    for (Canvas* canvas : roots) {
        // Overlays rank last, so they come after the other modes whatever their sortingOrder.
        int rank = canvas->EffectiveMode() == CanvasRenderMode::ScreenOverlay ? 1 : 0;
        keyed.push_back({canvas, rank, SceneOrderKey(canvas->Owner())});
    }
    // Rank decides first, then sortingOrder, then scene order; canvases equal in all three keep
    // the order in which they were listed.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.order < b.order;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        roots[i] = keyed[i].canvas;
    return roots;
}

void Canvas::OnCreate() {
    // CanvasSize and UpdatePlacement read the size and pivot from this rect, so one is added when
    // the object has none.
    if (!Owner().Get<UiRect>()) Owner().Add<UiRect>();
}

void Canvas::OnActivate() {
    if (World* world = GetWorld()) {
        auto& list = world->Statics<CanvasList>().canvases;
        // The search keeps a repeated activation from listing the canvas twice, which would make
        // it appear twice in the draw order.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
}

void Canvas::OnDeactivate() {
    if (World* world = GetWorld()) std::erase(world->Statics<CanvasList>().canvases, this);
}

void Canvas::Reflect(Fields& f) {
    f("renderMode", renderMode);
    f("worldCamera", worldCamera);
    f("planeDistance", planeDistance);
    f("sortingOrder", sortingOrder);
    f("scaleMode", scaleMode);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("constantScaleFactor", constantScaleFactor);
}

}  // namespace engine
