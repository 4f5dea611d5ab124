/*
 * Gives GL tests a fresh world to draw in and a way to look at the result. SetUp() makes the
 * window's context current, builds the world and hands the backend to its render module; the Make
 * helpers then fill the scene. Frame() runs the world once and copies the screen into a stored
 * picture, which Pixel(), Centre() and Picture() read. The window is shared by the tests of a
 * suite, while the world is rebuilt for each test.
 */
#pragma once
// GlTest: a headless test world drawn by the GL backend in a hidden window's context. Without a
// display (no DISPLAY, no Xvfb) every test of the fixture is skipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/test_gl_window.h"
#include "tests/support/test_world.h"

namespace gl_test {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The two sizes differ, so mixing up width and height picks a different pixel.
inline constexpr int kWidth = 120;
inline constexpr int kHeight = 160;
// Blue, so a shape needs another colour to be told apart from this background.
inline const Color kClear{0.0f, 0.0f, 1.0f, 1.0f};

/// Channels within `tolerance` of each other (alpha ignored: the screen is opaque).
inline ::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.04f) {
    // The default tolerance of 0.04 is about 10 steps out of 255, enough to absorb rounding.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

class GlTest : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, so a derived fixture opens a window for its own suite.
    // The outcome is not checked here; SetUp() learns of it through MakeCurrent().
    static void SetUpTestSuite() { sniper::testing::TestGlWindow::Open(64, 64); }
    static void TearDownTestSuite() { sniper::testing::TestGlWindow::Close(); }

    // A skip returns only from this function, so a derived SetUp() has to check IsSkipped() before
    // it uses the world, which is still null then.
    void SetUp() override {
        if (!sniper::testing::TestGlWindow::MakeCurrent())
            GTEST_SKIP() << sniper::testing::TestGlWindow::SkipReason();
        world_ = std::make_unique<sniper::testing::TestWorld>();
        World().GetScreen().width = kWidth;
        World().GetScreen().height = kHeight;
        auto backend = sniper::testing::TestGlWindow::MakeBackend();
        // Has to be taken before the move below. The module holds the backend from then on, so
        // this plain pointer is good only while the world lives.
        backend_ = backend.get();
        ASSERT_TRUE(backend_->IsValid());
        render_ = &World().AddModule<engine::RenderModule>(std::move(backend));
    }
    // Also runs after a skipped test, where resetting a null pointer does nothing. The world goes
    // here, before the suite closes the window whose context its backend uses.
    void TearDown() override { world_.reset(); }

    engine::World& World() { return world_->World(); }
    engine::Scene& Scene() { return world_->Scene(); }
    engine::GlRenderBackend& Backend() { return *backend_; }

    /// Runs one frame and reads the picture.
    void Frame() {
        world_->Frames(1);
        render_->ReadScreen(picture_);
    }
    /// A pixel of the last picture (y up from the bottom).
    Color Pixel(int x, int y) const { return picture_.GetPixel(x, y); }
    Color Centre() const { return Pixel(kWidth / 2, kHeight / 2); }
    const engine::Texture2D& Picture() const { return picture_; }

    /// A camera at the origin looking along +Z.
    engine::Camera& MakeCamera(const char* name = "Camera", Color clear = kClear) {
        // View angle, depth and culling mask keep their defaults; a test that needs others sets
        // them on the returned camera.
        engine::Camera& camera = Scene().CreateObject(name).Add<engine::Camera>();
        camera.clearColor = clear;
        camera.nearClip = 0.1f;
        camera.farClip = 200.0f;
        return camera;
    }

    static std::shared_ptr<engine::Material> MakeMaterial(Color base, const char* shader = "lit") {
        auto material = std::make_shared<engine::Material>(shader);
        material->SetColor(base);
        return material;
    }

    engine::MeshRenderer& MakeShape(const char* primitive, Vec3 position,
                                    std::shared_ptr<engine::Material> material, Vec3 scale = Vec3(1)) {
        engine::SceneObject& object = Scene().CreateObject(primitive);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.Add<engine::MeshRenderer>();
        renderer.primitive = primitive;
        // The renderer shares the caller's material, so a later change to that object shows in the
        // next frame.
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    /// An overlay canvas whose units are screen pixels.
    engine::SceneObject& MakeCanvas(engine::CanvasRenderMode mode = engine::CanvasRenderMode::ScreenOverlay) {
        engine::SceneObject& object = Scene().CreateObject("Canvas");
        auto& canvas = object.Add<engine::Canvas>();
        canvas.renderMode = mode;
        canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas.constantScaleFactor = 1.0f;
        return object;
    }

    /// An element of `size` pixels whose centre sits `offset` pixels from the parent's centre.
    engine::SceneObject& MakeElement(engine::SceneObject& parent, const char* name, Vec2 size,
                                     Vec2 offset = {0, 0}) {
        engine::SceneObject& object = Scene().CreateObject(name, &parent);
        auto& rect = object.Add<engine::UiRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(offset);
        return object;
    }

private:
    std::unique_ptr<sniper::testing::TestWorld> world_;
    engine::GlRenderBackend* backend_ = nullptr;
    engine::RenderModule* render_ = nullptr;
    engine::Texture2D picture_;
};

}  // namespace gl_test
