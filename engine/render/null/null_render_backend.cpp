#include "engine/render/null/null_render_backend.h"

#include "engine/loop/world.h"
#include "engine/render/texture_2d.h"

namespace engine {

void NullRenderBackend::BeginFrame(World& world) {
    screen_ = world.GetScreen();
}

void NullRenderBackend::DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers) {
    (void)camera;
    (void)renderers;
    ++cameraDraws_;
}

void NullRenderBackend::EndFrame(World& world) {
    (void)world;
    ++frames_;
}

void NullRenderBackend::ReadScreen(Texture2D& destination) {
    // Before the first frame the world's screen is still the best guess of the size.
    Screen screen = frames_ == 0 && World::TryCurrent() ? World::TryCurrent()->GetScreen() : screen_;
    destination.Resize(screen.width, screen.height);
    destination.Fill(Color::Black);
}

}  // namespace engine
