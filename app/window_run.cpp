#include "app/window_run.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/game_start.h"
#include "app/replay_run.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/platform/display.h"
#include "engine/platform/sdl_input_source.h"
#include "engine/platform/window.h"
#include "engine/platform/window_app.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "game/foundation/debug_lines_view.h"
#include "game/setup/game_world.h"

namespace sniper::app {

namespace {

bool WritePng(const engine::Texture2D& picture, const std::filesystem::path& path, std::string& problem) {
    const std::vector<uint8_t> png = picture.EncodeToPng();
    if (png.empty()) {
        problem = "the picture is empty";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        problem = "cannot write the file";
        return false;
    }
    return true;
}

/// Writes the last drawn frame when --screenshot asks for it; false (with the reason on stderr)
/// when there is none or it cannot be written.
bool WriteScreenshot(const Options& options, engine::World& world, int framesDrawn) {
    if (options.screenshot.empty()) return true;
    if (framesDrawn == 0) {
        std::fputs("sniper: no frame was drawn, so there is no screenshot\n", stderr);
        return false;
    }
    engine::Texture2D picture;
    world.FindModule<engine::RenderModule>()->ReadScreen(picture);
    std::string problem;
    if (!WritePng(picture, options.screenshot, problem)) {
        std::fprintf(stderr, "sniper: cannot write the screenshot %s: %s\n",
                     options.screenshot.string().c_str(), problem.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunWindow(const Options& options) {
    std::string why;
    if (!engine::HasDisplay(&why)) {
        std::fprintf(stderr, "sniper: no display found (%s); run with --headless\n", why.c_str());
        return 1;
    }
    // A replay is shown at the recorded screen size, and its data folder outlives the world.
    const bool replay = !options.replay.empty();
    ReplayPlayback playback;
    if (replay && !playback.Open(options)) return 2;
    engine::WindowOptions windowOptions;
    windowOptions.width = replay ? playback.File().screen.width : options.width;
    windowOptions.height = replay ? playback.File().screen.height : options.height;
    windowOptions.resizable = !replay;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowOptions, &why);
    if (!window) {
        std::fprintf(stderr, "sniper: cannot open a window (%s); run with --headless\n", why.c_str());
        return 1;
    }

    const engine::WorldOptions worldOptions =
        replay ? playback.WorldOptionsFor(options, false) : WorldOptionsFor(options, false);
    // Declared after the window: the world (and its GL backend) goes first, while the context lives.
    std::unique_ptr<engine::World> world = CreateGameWorld(worldOptions);

    auto backend = std::make_unique<engine::GlRenderBackend>(window->IsGles());
    if (!backend->IsValid()) {
        std::fputs("sniper: the GL renderer could not be set up (see the log); run with --headless\n",
                   stderr);
        return 1;
    }
    engine::Log::Info("window: renderer {}", backend->RendererName());
    world->FindModule<engine::RenderModule>()->SetBackend(std::move(backend));
    engine::Input* input = world->FindModule<engine::Input>();
    // A replay takes no input from the window: only the recorded input plays.
    engine::SdlInputSource* source = input && !replay ? &input->AddSource<engine::SdlInputSource>() : nullptr;
    engine::ScriptedInput* botInput =
        input && options.autoplay ? &input->AddSource<engine::ScriptedInput>() : nullptr;

    // The screen has its real size before the scene lays out its UI.
    engine::WindowApp app(*world, *window, source);
    if (replay) {
        if (const int status = playback.Start(options, *world); status != 0) return status;
        int played = 0;
        const int status = playback.Play(*world, [&](double seconds) {
            if (!app.PumpEvents()) return false;
            world->RunFrame(seconds);
            window->Swap();
            ++played;
            return true;
        });
        // The last frame of a replay is a picture of any moment a recording reaches.
        if (!WriteScreenshot(options, *world, played)) return 1;
        return status;
    }
    ApplyScreenOptions(options, *world);

    if (!LoadStartScene(options, *world)) return 1;
    engine::Ref<DebugLinesView> debugLines;
    if (options.debugDraw) debugLines = AddDebugLinesView(*world);

    // A screenshot run steps by the fixed frame time, so that the same --frames and --seed give
    // the same picture; otherwise a frame takes the real time that passed.
    const bool fixedStep = !options.screenshot.empty();
    int ran = 0;
    auto step = [&]() {
        if (options.frames > 0 && ran >= options.frames) return false;
        if (fixedStep) {
            if (!app.PumpEvents()) return false;
            world->RunFrame(worldOptions.fixedFrameSeconds);
            window->Swap();
        } else if (!app.Step()) {
            return false;
        }
        ++ran;
        // The key state of the frame that just ran stays readable until the next one starts.
        if (input && input->GetKeyDown(engine::Key::F3)) ToggleDebugLinesView(*world, debugLines);
        return true;
    };
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    if (botInput) {
        // A person watches: the bot holds its aim for a moment before each shot.
        autoplay::AutoplayBot bot(*botInput,
                                  autoplay::BotSettings{.holdFrames = autoplay::kWatchedHoldFrames});
        status = PlayAndReport(options, *world, bot, step) == 1 ? 1 : 0;
    }
    // Without the bot, or once it has played its levels, the game runs on until the window is
    // closed or the frames asked for have run (the bot's last level ends on its reward screen).
    if (!botInput || (status == 0 && options.frames > 0)) {
        while (!world->QuitRequested() && step()) {
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("window: {} frames in {:.2f} s, {:.1f} frames per second", ran, seconds,
                      seconds > 0 ? ran / seconds : 0.0);

    if (!WriteScreenshot(options, *world, ran)) return 1;
    return status;
}

}  // namespace sniper::app
