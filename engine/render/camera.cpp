/*
 * Turns a camera's settings and its object's pose into matrices, rays and point conversions. The
 * conversions share PixelSize for the target area and HalfExtent for the width of the view, so
 * screen, viewport and world results agree with each other. Screen variants only scale by the
 * pixel size and leave the geometry to their viewport counterparts. Activation puts the camera in
 * the world's render lists, from which Main and AllByDepth read.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/render/render_lists.h"

namespace engine {

namespace {

// A perspective projection needs a near distance above zero, so a nearClip of zero or less is
// raised to this.
constexpr float kMinNear = 1e-4f;
// A point on the camera's own plane has no projection; nudge it just in front.
constexpr float kMinProjectDepth = 1e-6f;

}  // namespace

// The target texture wins, then the screen of the camera's own world, then that of the current
// world. With no world at all a default Screen supplies the size.
Vec2 Camera::PixelSize() const {
    if (targetTexture) {
        return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
    }
    World* world = GetWorld();
    if (!world) world = World::TryCurrent();
    Screen screen = world ? world->GetScreen() : Screen{};
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

int Camera::PixelWidth() const {
    return static_cast<int>(PixelSize().x);
}
int Camera::PixelHeight() const {
    return static_cast<int>(PixelSize().y);
}

float Camera::Aspect() const {
    Vec2 size = PixelSize();
    return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 1.0f;
}

bool Camera::DrawsLayer(int layer) const {
    // Shifting a 32-bit value by a count outside 0 to 31 is undefined, so such layers are turned
    // away first. A mask of 5 draws layers 0 and 2.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

float Camera::Near() const {
    return std::max(nearClip, kMinNear);
}

// For perspective this is the tangent of half the vertical angle: 60 degrees gives about 0.577,
// and an aspect of 0.5625 makes the half width about 0.325. Multiplying by a depth gives the half
// size of the view there. The clamp stays clear of 0 and 180 degrees, where the tangent vanishes
// or grows without bound.
Vec2 Camera::HalfExtent() const {
    float halfHeight =
        orthographic ? orthographicSize : std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    return {halfHeight * Aspect(), halfHeight};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return LookAtView(t.Position(), t.Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    float nearDistance = Near();
    // Keeps far at least 0.1 % beyond near; the projection divides by their difference, which
    // would otherwise be zero or negative.
    float farDistance = std::max(farClip, nearDistance * 1.001f);
    if (orthographic) {
        Vec2 half = HalfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearDistance, farDistance);
    }
    return Perspective(Clamp(fieldOfView, 1.0f, 179.0f), Aspect(), nearDistance, farDistance);
}

Ray Camera::ViewportRay(Vec2 viewport) const {
    const Transform& t = GetTransform();
    Quat rotation = Normalized(t.Rotation());
    // Maps 0 to 1 onto -1 to 1, so 0.75 becomes 0.5, halfway from the centre to the edge.
    Vec2 ndc = viewport * 2.0f - 1.0f;
    Vec2 half = HalfExtent();
    float nearDistance = Near();
    if (orthographic) {
        // Orthographic rays are parallel: the viewport point shifts the origin and the direction
        // stays forward.
        Vec3 local(ndc.x * half.x, ndc.y * half.y, nearDistance);
        return Ray::Make(t.Position() + Rotate(rotation, local), Rotate(rotation, axis::Forward));
    }
    // With z at 1, multiplying by the near distance lands exactly on the near plane. The vector
    // itself is longer than one unit away from the centre.
    Vec3 direction(ndc.x * half.x, ndc.y * half.y, 1.0f);
    return Ray::Make(t.Position() + Rotate(rotation, direction * nearDistance), Rotate(rotation, direction));
}

Ray Camera::ScreenRay(Vec2 pixel) const {
    Vec2 size = PixelSize();
    // An axis of zero size has no pixels to divide by, so the ray goes through its middle.
    Vec2 viewport(size.x > 0.0f ? pixel.x / size.x : 0.5f, size.y > 0.0f ? pixel.y / size.y : 0.5f);
    return ViewportRay(viewport);
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 view = Rotate(Inverse(Normalized(t.Rotation())), world - t.Position());
    Vec2 half = HalfExtent();
    Vec2 ndc;
    if (orthographic) {
        ndc = {view.x / half.x, view.y / half.y};
    } else {
        float w = view.z;
        // Keeps the sign, so a point just behind the camera still projects as one behind it.
        if (std::fabs(w) < kMinProjectDepth) w = w < 0.0f ? -kMinProjectDepth : kMinProjectDepth;
        ndc = {view.x / (w * half.x), view.y / (w * half.y)};
    }
    // The depth returned is the true view.z, not the nudged divisor.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec3 viewport = WorldToViewport(world);
    Vec2 size = PixelSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

// Reverses WorldToViewport by multiplying the depth back in. In perspective at depth 0 each
// viewport point gives the camera's own position.
Vec3 Camera::ViewportToWorld(Vec3 viewportAndDepth) const {
    const Transform& t = GetTransform();
    Vec2 ndc = Vec2(viewportAndDepth) * 2.0f - 1.0f;
    Vec2 half = HalfExtent();
    float z = viewportAndDepth.z;
    Vec3 view = orthographic ? Vec3(ndc.x * half.x, ndc.y * half.y, z)
                             : Vec3(ndc.x * half.x * z, ndc.y * half.y * z, z);
    return t.Position() + Rotate(Normalized(t.Rotation()), view);
}

Vec3 Camera::ScreenToWorld(Vec3 pixelAndDepth) const {
    Vec2 size = PixelSize();
    Vec2 viewport(size.x > 0.0f ? pixelAndDepth.x / size.x : 0.5f,
                  size.y > 0.0f ? pixelAndDepth.y / size.y : 0.5f);
    return ViewportToWorld({viewport, pixelAndDepth.z});
}

Camera* Camera::Main() {
    RenderLists* lists = RenderLists::Of(World::TryCurrent());
    if (!lists || lists->cameras.empty()) return nullptr;
    for (Camera* camera : lists->cameras) {
        if (camera->Owner().Tag() == "MainCamera") return camera;
    }
    return lists->cameras.front();
}

std::vector<Camera*> Camera::AllByDepth() {
    World* world = World::TryCurrent();
    return world ? AllByDepth(*world) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::AllByDepth(World& world) {
    // Sorts a copy: Main depends on the activation order of the shared list.
    std::vector<Camera*> cameras = RenderLists::Of(&world)->cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClip", nearClip);
    f("farClip", farClip);
    f("depth", depth);
    f("clearColor", clearColor);
    f("clearFlags", clearFlags);
    f("cullingMask", cullingMask);
    f("targetTexture", targetTexture);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
}

void Camera::OnActivate() {
    if (RenderLists* lists = RenderLists::Of(GetWorld())) RenderLists::Add(lists->cameras, this);
}

// The list holds bare pointers, so a camera must leave it when it stops being active.
void Camera::OnDeactivate() {
    if (RenderLists* lists = RenderLists::Of(GetWorld())) RenderLists::Remove(lists->cameras, this);
}

}  // namespace engine
