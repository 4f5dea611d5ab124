/*
 * Checks what the render module asks of its backend in a frame: which cameras draw, in what order,
 * and with which renderers. The first test plugs in a backend that writes its calls to a journal,
 * and running a frame of the test world fills it. The second leaves the backend out and checks the
 * null one that the module then uses.
 */
#include "engine/render/render_module.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null/null_render_backend.h"
#include "engine/render/texture_2d.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Camera;
using engine::MeshRenderer;

// Writes down what it is asked to draw: "camera: renderer renderer ...".
class RecordingBackend : public engine::RenderBackend {
public:
    // The journal belongs to the fixture, so it can be read after the backend has been moved into
    // the module. The fixture destroys it before the world that holds the module, so a backend
    // must not write to it on its way out.
    explicit RecordingBackend(std::vector<std::string>& journal) : journal_(journal) {}
    void BeginFrame(engine::World&) override { journal_.push_back("begin"); }
    // The renderers arrive already filtered and ordered by the module, so the line records its
    // decisions, not the backend's.
    void DrawCamera(Camera& camera, const std::vector<engine::Renderer*>& renderers) override {
        std::string line = camera.Owner().Name() + ":";
        for (engine::Renderer* r : renderers)
            line += " " + r->Owner().Name();
        journal_.push_back(line);
    }
    void DrawCanvas(engine::World&) override { journal_.push_back("canvas"); }
    void EndFrame(engine::World&) override { journal_.push_back("end"); }
    void ReadScreen(engine::Texture2D&) override {}

private:
    std::vector<std::string>& journal_;
};

class RenderModuleTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const char* name, float depth) {
        Camera& camera = tw.Scene().CreateObject(name).Add<Camera>();
        camera.depth = depth;
        return camera;
    }
    MeshRenderer& MakeRenderer(const char* name, int layer) {
        engine::SceneObject& object = tw.Scene().CreateObject(name);
        object.SetLayer(layer);
        return object.Add<MeshRenderer>();
    }
    TestWorld tw;
    std::vector<std::string> journal;
};

TEST_F(RenderModuleTest, CamerasDrawByDepthWithTheRenderersTheySee) {
    tw.World().AddModule<engine::RenderModule>(std::make_unique<RecordingBackend>(journal));
    Camera& ui = MakeCamera("UiCam", 10);
    Camera& main = MakeCamera("Main", 0);
    Camera& sky = MakeCamera("Sky", -5);
    Camera& paint = MakeCamera("Paint", 50);
    Camera& off = MakeCamera("Off", 1);
    // A camera with a target texture draws ahead of the screen cameras. Paint therefore comes
    // first in the journal although its depth of 50 is the highest.
    paint.targetTexture = engine::RenderTexture::Create(64, 64);
    off.SetEnabled(false);
    // A renderer on layer n is seen when bit n of the mask is set, so this camera sees layer 5 and
    // nothing else.
    ui.cullingMask = 1 << 5;
    // An empty mask hides the renderers but not the camera: it still gets its draw call, recorded
    // as "Sky:".
    sky.cullingMask = 0;
    MakeRenderer("Robot", 0);
    MakeRenderer("Button", 5);
    MeshRenderer& hidden = MakeRenderer("Hidden", 0);
    hidden.SetEnabled(false);
    (void)main;

    tw.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "Paint: Robot Button", "Sky:", "Main: Robot Button",
                                                 "UiCam: Button", "canvas", "end"}));

    // Switching things on and off changes the next frame.
    journal.clear();
    // At depth 1 this camera should appear between Main at 0 and UiCam at 10.
    off.SetEnabled(true);
    hidden.SetEnabled(true);
    paint.Owner().SetActive(false);
    tw.Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"begin", "Sky:", "Main: Robot Button Hidden",
                                        "Off: Robot Button Hidden", "UiCam: Button", "canvas", "end"}));
}

TEST_F(RenderModuleTest, NullBackendCountsFramesAndReadsABlackScreen) {
    auto& module = tw.World().AddModule<engine::RenderModule>();
    MakeCamera("Main", 0);
    tw.Frames(3);
    auto* backend = dynamic_cast<engine::NullRenderBackend*>(&module.Backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->FrameCount(), 3);
    // One camera over three frames gives three draws.
    EXPECT_EQ(backend->CameraDrawCount(), 3);

    tw.World().GetScreen() = {300, 200, 160};
    tw.Frames(1);
    // Starts at 1 x 1 so that the size checks prove ReadScreen resizes the texture to the screen.
    engine::Texture2D shot(1, 1, engine::TextureFormat::RGB24);
    module.ReadScreen(shot);
    EXPECT_EQ(shot.Width(), 300);
    EXPECT_EQ(shot.Height(), 200);
    // The last pixel of a 300 x 200 image, so the black reaches the far corner.
    EXPECT_EQ(shot.GetPixel(299, 199), engine::Color::Black);
}

}  // namespace
}  // namespace sniper::testing
