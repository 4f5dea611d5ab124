// Frames per second of the window and its GL backend at the phone size, 540 x 960. Run it under
// Xvfb where there is no display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/default/bench/bench_render
// The last line is "fps=<frames per second> renderer=<GL_RENDERER>". The start scene is drawn
// when it loads (pass "builtin" to draw the built-in scene instead). The game's frame-rate cap is
// lifted: this measures how fast frames can be made, not the pace the game keeps.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/platform/display.h"
#include "engine/platform/sdl_input_source.h"
#include "engine/platform/window.h"
#include "engine/platform/window_app.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/setup/game_world.h"

namespace {

constexpr int kFrames = 300;
// These frames run before the clock starts, so the work of the first frames does not weigh on the
// result.
constexpr int kWarmUpFrames = 10;

std::filesystem::path ContentDir() {
    // An empty variable counts as unset; otherwise it would yield an empty path instead of the
    // source tree's content.
    if (const char* dir = std::getenv("SNIPER_CONTENT_DIR"); dir && *dir) return dir;
    return std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
}

/// 200 cubes in rows in front of a camera, some glowing, under a canvas with a bar and labels.
void BuildScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPose({0, 9, -22}, engine::Euler(20, 0, 0));
    cameraObject.Add<engine::Camera>().clearColor = engine::Color{0.45f, 0.65f, 0.85f, 1};
    for (int i = 0; i < 200; ++i) {
        // Each cube gets a material of its own, so the scene has 200 materials rather than one
        // shared by all cubes.
        auto material = std::make_shared<engine::Material>("lit");
        material->SetColor(engine::Color{0.3f + 0.03f * (i % 20), 0.5f, 0.9f - 0.04f * (i / 20), 1});
        // Picks cubes 0, 17, 34 and so on up to 187, twelve in all.
        if (i % 17 == 0) material->SetColor("_EmissionColor", engine::Color{1.0f, 0.3f, 0.1f, 1});
        auto& cube = scene.CreateObject("Cube");
        // Twenty cubes to a row, ten rows going away from the camera. Cube 47 is column 7 of row
        // 2: x = -2.5, y = 1 because 47 % 3 is 2, z = 4, turned by 470 degrees.
        cube.GetTransform().SetPose({-9.5f + (i % 20), 0.5f * (i % 3), 2.0f * (i / 20)},
                                    engine::Euler(0, 10.0f * i, 0));
        auto& renderer = cube.Add<engine::MeshRenderer>();
        renderer.primitive = "cube";
        renderer.SetSharedMaterial(material);
    }
    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.Add<engine::Canvas>();
    // Makes a child of the canvas with its rectangle set and returns the object, so that the
    // caller can add the graphic to it.
    auto element = [&](const char* name, engine::Vec2 size, engine::Vec2 position) -> engine::SceneObject& {
        auto& object = scene.CreateObject(name, &canvasObject);
        auto& rect = object.Add<engine::UiRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    };
    auto& bar = element("Progress", {800, 60}, {0, 800}).Add<engine::Image>();
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.6f;
    bar.color = engine::Color{0.2f, 0.9f, 0.3f, 1};
    for (int i = 0; i < 8; ++i) {
        // Labels run down from 600 to -450 in steps of 150, all below the bar at 800.
        auto& label = element("Label", {900, 90}, {0, 600.0f - 150.0f * i}).Add<engine::Text>();
        label.text = "<b>Level " + std::to_string(i + 1) + "</b> <color=#FFCC00>1,250</color> coins";
        label.fontSize = 60;
        label.alignment = engine::TextAnchor::MiddleCenter;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool builtin = argc > 1 && std::string(argv[1]) == "builtin";
    std::string why;
    // Checked before opening a window, so that a machine without a display gets a message that
    // says how to run the program.
    if (!engine::HasDisplay(&why)) {
        std::fprintf(
            stderr,
            "bench_render: no display found (%s); run it under xvfb-run -a -s \"-screen 0 1280x1024x24\"\n",
            why.c_str());
        return 1;
    }
    engine::WindowOptions windowOptions;
    windowOptions.title = "bench_render";
    // With vsync on, each swap could wait for the display and the result would show its refresh
    // rate.
    windowOptions.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowOptions, &why);
    if (!window) {
        std::fprintf(stderr, "bench_render: cannot open a window (%s)\n", why.c_str());
        return 1;
    }

    // The process id keeps runs that overlap from sharing saved data.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("sniper-bench-render-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    int status = 0;
    {
        // The block ends the world's life before its data directory is removed. The window is
        // declared outside it and so outlives the world, which holds the GL backend by then.
        engine::WorldOptions options;
        options.headless = false;
        options.dataDir = dataDir;
        options.contentDir = ContentDir();
        std::unique_ptr<engine::World> world = sniper::CreateGameWorld(options);
        auto backend = std::make_unique<engine::GlRenderBackend>(window->IsGles());
        // Read now because the backend is moved into the render module below, while the name is
        // still needed for the last line of output.
        const std::string renderer = backend->RendererName();
        if (!backend->IsValid()) {
            std::fputs("bench_render: the GL renderer could not be set up\n", stderr);
            status = 1;
        } else {
            world->FindModule<engine::RenderModule>()->SetBackend(std::move(backend));
            auto* source = &world->FindModule<engine::Input>()->AddSource<engine::SdlInputSource>();
            engine::WindowApp app(*world, *window, source);

            engine::ContentErrors errors;
            const char* scene = "scenes/start.json";
            // Asking for the built-in scene skips loading altogether; a start scene that does not
            // load falls back to it. The label in scene follows, so the output tells which one was
            // drawn.
            if (builtin || !engine::LoadSceneFile(scene, world->GetScene(), errors)) {
                scene = "built-in: 200 cubes and a canvas";
                BuildScene(world->GetScene());
            }
            app.Run(kWarmUpFrames);
            // Set after the warm-up, so that it also overrides a cap put in place by the scene's
            // first frames.
            world->GetClock().targetFrameRate = -1;
            const auto start = std::chrono::steady_clock::now();
            // The rate is worked out from the number of frames Run() reports, not from kFrames:
            // 300 frames in 1.5 seconds print as 200.0.
            const int ran = app.Run(kFrames);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const engine::Screen& screen = world->GetScreen();
            std::printf("scene=%s frames=%d size=%dx%d seconds=%.3f gl=%s\n", scene, ran, screen.width,
                        screen.height, seconds, window->IsGles() ? "GLES 3.0" : "3.3 core");
            std::printf("fps=%.1f renderer=%s\n", seconds > 0 ? ran / seconds : 0.0, renderer.c_str());
        }
    }
    // With an error code the removal does not throw on a file system error, and a failed clean-up
    // leaves the exit status as it was.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return status;
}
