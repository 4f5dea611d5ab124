#include "engine/render/gl/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

constexpr std::string_view kEmissionColor = "_EmissionColor";
// Caches are swept of dead assets this often (frames).
constexpr int64_t kSweepInterval = 60;
constexpr int kParticleTextureSize = 64;

bool Contains(std::string_view text, std::string_view part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != text.end();
}

/// A soft round spot: what particles without a texture of their own look like.
GLuint MakeParticleTexture() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kParticleTextureSize) * kParticleTextureSize * 4);
    const float half = kParticleTextureSize * 0.5f;
    for (int y = 0; y < kParticleTextureSize; ++y) {
        for (int x = 0; x < kParticleTextureSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - half) / half;
            float dy = (static_cast<float>(y) + 0.5f - half) / half;
            float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kParticleTextureSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, t * 1.6f) * 255.0f));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kParticleTextureSize, kParticleTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void ResetWriteMasks() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
}

}  // namespace

GlRenderBackend::GlRenderBackend(bool gles) : gles_(gles), defaultMaterial_("lit") {
    if (const GLubyte* name = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(name);
    meshProgram_ = std::make_unique<GlProgram>();
    textures_ = std::make_unique<GlTextureCache>();
    meshes_ = std::make_unique<GlMeshCache>();
    ui_ = std::make_unique<GlUiRenderer>(gles, *textures_);
    picture_ = std::make_unique<GlRenderTarget>();
    particleTexture_ = MakeParticleTexture();

    if (meshProgram_->Build("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, gles)) {
        const GlProgram& p = *meshProgram_;
        uniforms_ = {p.Uniform("u_model"),     p.Uniform("u_viewProjection"), p.Uniform("u_uvTransform"),
                     p.Uniform("u_baseColor"), p.Uniform("u_emission"),       p.Uniform("u_lit"),
                     p.Uniform("u_opaque"),    p.Uniform("u_toLight"),        p.Uniform("u_lightColor"),
                     p.Uniform("u_ambient")};
        p.Use();
        glUniform1i(p.Uniform("u_texture"), 0);
    }
    SetLight(light_);
    valid_ = meshProgram_->IsValid() && ui_->IsValid();
    if (!valid_) Log::Error("GL: the renderer's shaders did not build; frames stay black");
}

GlRenderBackend::~GlRenderBackend() {
    if (particleTexture_) glDeleteTextures(1, &particleTexture_);
}

void GlRenderBackend::SetLight(const Light& light) {
    light_ = light;
    const float length = glm::length(light_.toLight);
    light_.toLight = length > 0 ? light_.toLight / length : Vec3(0, 1, 0);
}

void GlRenderBackend::BeginFrame(World& world) {
    world_ = &world;
    ++frame_;
    uiBuilt_ = false;
    screenStarted_ = false;
    const Screen& screen = world.GetScreen();
    ResetWriteMasks();
    picture_->Resize(std::max(1, screen.width), std::max(1, screen.height), true);

    meshes_->SetFrame(frame_);
    if (frame_ % kSweepInterval == 0) {
        meshes_->Sweep();
        textures_->Sweep();
        for (auto it = targets_.begin(); it != targets_.end();) {
            if (it->second.source.expired()) {
                textures_->ClearOverride(it->second.image);
                it = targets_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void GlRenderBackend::EnsureUiList() {
    if (uiBuilt_ || !world_) return;
    uiBuilt_ = true;
    uiCommands_ = BuildUiDrawList(*world_);
    canvasRanges_.clear();
    for (size_t i = 0; i < uiCommands_.size(); ++i) {
        const Canvas* canvas = uiCommands_[i].canvas;
        if (canvasRanges_.empty() || canvasRanges_.back().canvas != canvas) {
            const int mode = canvas ? static_cast<int>(canvas->EffectiveMode()) : 0;
            canvasRanges_.push_back(CanvasRange{canvas, mode, i, i});
        }
        canvasRanges_.back().end = i + 1;
    }
}

GlRenderTarget* GlRenderBackend::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = targets_[texture.get()];
    if (!entry.target || entry.source.lock() != texture) {
        if (entry.image) textures_->ClearOverride(entry.image);
        entry.source = texture;
        entry.target = std::make_unique<GlRenderTarget>();
    }
    ResetWriteMasks();
    if (!entry.target->Resize(texture->Width(), texture->Height(), texture->HasDepth())) return nullptr;
    // What shows the texture samples the camera's GPU picture directly.
    entry.image = texture->Image().get();
    textures_->SetOverride(entry.image, entry.target->ColorTexture());
    return entry.target.get();
}

void GlRenderBackend::Clear(const Camera& camera, bool firstOnScreen) {
    ResetWriteMasks();
    GLbitfield bits = 0;
    switch (camera.clearFlags) {
        case CameraClear::SolidColor: {
            const Color& c = camera.clearColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            break;
        }
        case CameraClear::DepthOnly:
            bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            break;
        case CameraClear::Nothing:
            break;
    }
    // The first camera of a frame that keeps the picture would show the previous frame.
    if (firstOnScreen && !(bits & GL_COLOR_BUFFER_BIT)) {
        glClearColor(0, 0, 0, 1);
        bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClearDepthf(1.0f);
    glClearStencil(0);
    if (bits) glClear(bits);
}

GlRenderBackend::MaterialLook GlRenderBackend::LookOf(const Renderer& renderer, bool litKind) const {
    MaterialLook look;
    look.material = &defaultMaterial_;
    for (const AssetRef<Material>& slot : renderer.sharedMaterials) {
        if (slot) {
            look.material = slot.Get();
            break;
        }
    }
    const Material& m = *look.material;
    const std::string& shader = m.Shader();
    look.additive = Contains(shader, "add");
    look.transparent = look.additive || m.RenderQueue() >= 2500 || m.color().a < 0.999f;
    look.lit = litKind && !Contains(shader, "unlit") && !Contains(shader, "particle");
    return look;
}

void GlRenderBackend::SetBlend(const MaterialLook& look) {
    if (!look.transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    if (look.additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(GL_FALSE);
}

void GlRenderBackend::DrawMesh(const GlMeshBuffers& buffers, const Mat4& model, const MaterialLook& look,
                               bool cull, unsigned int fallbackTexture) {
    const Material& m = *look.material;
    const Color base = m.color();
    const Color emission = m.GetColor(kEmissionColor, Color::Black);
    const Vec2 offset = m.MainTextureOffset();
    const Vec2 scale = m.MainTextureScale();
    GLuint texture = fallbackTexture;
    const auto& maps = m.Textures();
    if (auto found = maps.find(Material::kMainTexture); found != maps.end() && found->second)
        texture = textures_->Get(found->second.Shared());

    glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, &model[0][0]);
    glUniform4f(uniforms_.uvTransform, scale.x, scale.y, offset.x, offset.y);
    glUniform4f(uniforms_.baseColor, base.r, base.g, base.b, base.a);
    glUniform3f(uniforms_.emission, emission.r, emission.g, emission.b);
    glUniform1f(uniforms_.lit, look.lit ? 1.0f : 0.0f);
    glUniform1f(uniforms_.opaque, look.transparent ? 0.0f : 1.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (cull) {
        glEnable(GL_CULL_FACE);
        // A mirroring transform turns the triangles' winding around.
        glFrontFace(glm::determinant(Mat3(model)) < 0 ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(buffers.vao);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
}

const GlMeshBuffers* GlRenderBackend::BuildParticles(const ParticleSystemRenderer& renderer,
                                                     const Camera& camera) {
    const ParticleSystem* system = renderer.System();
    if (!system) return nullptr;
    const std::vector<Particle>& particles = system->Particles();
    if (particles.empty()) return nullptr;

    const Quat cameraRotation = camera.GetTransform().Rotation();
    const Vec3 cameraPosition = camera.GetTransform().Position();
    const Vec3 right = Rotate(cameraRotation, axis::Right);
    const Vec3 up = Rotate(cameraRotation, axis::Up);
    const Vec3 forward = Rotate(cameraRotation, axis::Forward);
    const Mat4 toWorld = system->SimulationToWorld();

    const int count = static_cast<int>(particles.size());
    particleOrder_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        particleOrder_[static_cast<size_t>(i)] = i;
    auto age = [&](int i) { return particles[static_cast<size_t>(i)].NormalizedAge(); };
    switch (renderer.sortMode) {
        case ParticleSortMode::None:
            break;
        case ParticleSortMode::Distance: {
            auto distance = [&](int i) {
                return glm::length(system->WorldPosition(particles[static_cast<size_t>(i)]) - cameraPosition);
            };
            std::sort(particleOrder_.begin(), particleOrder_.end(),
                      [&](int a, int b) { return distance(a) > distance(b); });
            break;
        }
        case ParticleSortMode::OldestInFront:
            std::sort(particleOrder_.begin(), particleOrder_.end(),
                      [&](int a, int b) { return age(a) < age(b); });
            break;
        case ParticleSortMode::YoungestInFront:
            std::sort(particleOrder_.begin(), particleOrder_.end(),
                      [&](int a, int b) { return age(a) > age(b); });
            break;
    }

    particleVertices_.resize(static_cast<size_t>(count) * 4);
    particleIndices_.resize(static_cast<size_t>(count) * 6);
    for (int n = 0; n < count; ++n) {
        const Particle& p = particles[static_cast<size_t>(particleOrder_[static_cast<size_t>(n)])];
        const Vec3 center = system->WorldPosition(p);
        const float half = std::max(0.0f, p.size) * 0.5f;
        Vec3 across = right;
        Vec3 along = up;
        float halfLength = half;
        switch (renderer.renderMode) {
            case ParticleRenderMode::Billboard:
                break;
            case ParticleRenderMode::StretchedBillboard: {
                Vec3 velocity = Vec3(toWorld * Vec4(p.velocity, 0.0f));
                velocity -= forward * glm::dot(velocity, forward);
                const float speed = glm::length(velocity);
                if (speed > 1e-5f) {
                    along = velocity / speed;
                    across = glm::normalize(glm::cross(along, forward));
                    halfLength = std::max(half, 0.5f * renderer.lengthScale * speed * std::max(p.size, 0.0f));
                }
                break;
            }
            case ParticleRenderMode::HorizontalBillboard:
                across = axis::Right;
                along = axis::Forward;
                break;
            case ParticleRenderMode::VerticalBillboard: {
                Vec3 flat(right.x, 0.0f, right.z);
                across = glm::length(flat) > 1e-5f ? glm::normalize(flat) : axis::Right;
                along = axis::Up;
                break;
            }
        }
        if (p.rotation != 0.0f && renderer.renderMode != ParticleRenderMode::StretchedBillboard) {
            const float radians = p.rotation * kDeg2Rad;
            const float c = std::cos(radians), s = std::sin(radians);
            const Vec3 a = across * c + along * s;
            along = along * c - across * s;
            across = a;
        }
        const Color32 color = Color32::FromColor(p.color);
        const Vec3 corners[4] = {
            center - across * half - along * halfLength, center - across * half + along * halfLength,
            center + across * half + along * halfLength, center + across * half - along * halfLength};
        const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            GlMeshVertex& v = particleVertices_[static_cast<size_t>(n) * 4 + k];
            v.position[0] = corners[k].x;
            v.position[1] = corners[k].y;
            v.position[2] = corners[k].z;
            v.uv[0] = uvs[k][0];
            v.uv[1] = uvs[k][1];
            v.color[0] = color.r;
            v.color[1] = color.g;
            v.color[2] = color.b;
            v.color[3] = color.a;
        }
        const uint32_t first = static_cast<uint32_t>(n) * 4;
        const uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(quad, quad + 6, particleIndices_.begin() + static_cast<ptrdiff_t>(n) * 6);
    }
    return meshes_->Stream(&renderer, particleVertices_, particleIndices_);
}

bool GlRenderBackend::DrawRenderer(Renderer& renderer, const Camera& camera, bool transparentPass) {
    if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(&renderer)) {
        if (!transparentPass) return false;
        MaterialLook look = LookOf(renderer, false);
        look.transparent = true;
        if (const GlMeshBuffers* buffers = BuildParticles(*particles, camera)) {
            SetBlend(look);
            DrawMesh(*buffers, Mat4(1.0f), look, false, particleTexture_);
        }
        return true;
    }
    if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) {
        const MaterialLook look = LookOf(renderer, false);
        if (look.transparent != transparentPass) return false;
        line->BakeMesh(bakeScratch_, camera.GetTransform().Position());
        if (const GlMeshBuffers* buffers = meshes_->Stream(&renderer, bakeScratch_)) {
            SetBlend(look);
            DrawMesh(*buffers, Mat4(1.0f), look, false, textures_->White());
        }
        return true;
    }
    const MaterialLook look = LookOf(renderer, true);
    if (look.transparent != transparentPass) return false;
    const GlMeshBuffers* buffers = nullptr;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
        skinned->BakeMesh(bakeScratch_);
        buffers = meshes_->Stream(&renderer, bakeScratch_);
    } else if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer)) {
        buffers = meshes_->Get(meshRenderer->DrawnMesh());
    }
    if (buffers) {
        SetBlend(look);
        DrawMesh(*buffers, renderer.GetTransform().LocalToWorld(), look, true, textures_->White());
    }
    return true;
}

void GlRenderBackend::DrawCameraCanvases(const Camera& camera, const Mat4& viewProjection) {
    EnsureUiList();
    for (size_t i = 0; i < canvasRanges_.size();) {
        // Neighbouring canvases that this camera shows go into one UI draw.
        auto shown = [&](const CanvasRange& range) {
            if (!range.canvas) return false;
            if (range.mode == static_cast<int>(CanvasRenderMode::ScreenCamera))
                return range.canvas->ProjectionCamera() == &camera;
            if (range.mode == static_cast<int>(CanvasRenderMode::WorldSpace))
                return camera.DrawsLayer(range.canvas->Owner().Layer());
            return false;
        };
        if (!shown(canvasRanges_[i])) {
            ++i;
            continue;
        }
        size_t last = i;
        while (last + 1 < canvasRanges_.size() && shown(canvasRanges_[last + 1]))
            ++last;
        const size_t begin = canvasRanges_[i].begin;
        const size_t end = canvasRanges_[last].end;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        ui_->Draw(std::span<const UiDrawCommand>(uiCommands_.data() + begin, end - begin), viewProjection,
                  true);
        glDepthFunc(GL_LESS);
        i = last + 1;
    }
}

void GlRenderBackend::ReadBack(GlRenderTarget& target, Texture2D& image) {
    const int width = target.Width();
    const int height = target.Height();
    if (image.Width() != width || image.Height() != height) return;
    readBack_.resize(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    image.SetPixels(readBack_);
}

void GlRenderBackend::DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers) {
    if (!valid_) return;
    GlRenderTarget* target = picture_.get();
    const std::shared_ptr<RenderTexture>& texture = camera.targetTexture.Shared();
    if (texture) {
        if (texture->Width() <= 0 || texture->Height() <= 0) return;
        target = TargetFor(texture);
        if (!target) return;
    }
    target->Bind();
    const bool firstOnScreen = !texture && !screenStarted_;
    if (!texture) screenStarted_ = true;
    Clear(camera, firstOnScreen);

    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    meshProgram_->Use();
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(uniforms_.toLight, light_.toLight.x, light_.toLight.y, light_.toLight.z);
    glUniform3f(uniforms_.lightColor, light_.color.r, light_.color.g, light_.color.b);
    glUniform3f(uniforms_.ambient, light_.ambient.r, light_.ambient.g, light_.ambient.b);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);

    const Vec3 eye = camera.GetTransform().Position();
    deferred_.clear();
    for (Renderer* renderer : renderers) {
        if (!DrawRenderer(*renderer, camera, false))
            deferred_.push_back(Deferred{renderer, glm::length(renderer->GetBounds().center - eye)});
    }

    DrawCameraCanvases(camera, viewProjection);

    if (!deferred_.empty()) {
        std::stable_sort(deferred_.begin(), deferred_.end(),
                         [](const Deferred& a, const Deferred& b) { return a.distance > b.distance; });
        meshProgram_->Use();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        for (const Deferred& item : deferred_)
            DrawRenderer(*item.renderer, camera, true);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    if (texture) {
        ReadBack(*target, *texture->Image());
        picture_->Bind();
    }
}

void GlRenderBackend::DrawCanvas(World& world) {
    world_ = &world;
    if (!valid_) return;
    EnsureUiList();
    picture_->Bind();
    if (!screenStarted_) {
        // No camera drew the screen this frame: the UI goes over black.
        ResetWriteMasks();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        screenStarted_ = true;
    }
    glDisable(GL_DEPTH_TEST);
    const float width = static_cast<float>(picture_->Width());
    const float height = static_cast<float>(picture_->Height());
    const Mat4 pixels = glm::ortho(0.0f, width, 0.0f, height, -1.0f, 1.0f);
    // Neighbouring overlays go into one UI draw (they come last in draw order).
    size_t i = 0;
    while (i < canvasRanges_.size()) {
        if (canvasRanges_[i].mode != static_cast<int>(CanvasRenderMode::ScreenOverlay)) {
            ++i;
            continue;
        }
        size_t last = i;
        while (last + 1 < canvasRanges_.size() &&
               canvasRanges_[last + 1].mode == static_cast<int>(CanvasRenderMode::ScreenOverlay))
            ++last;
        const size_t from = canvasRanges_[i].begin;
        const size_t to = canvasRanges_[last].end;
        ui_->Draw(std::span<const UiDrawCommand>(uiCommands_.data() + from, to - from), pixels, false);
        i = last + 1;
    }
    glEnable(GL_DEPTH_TEST);
}

void GlRenderBackend::EndFrame(World& world) {
    (void)world;
    if (presentToWindow_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, picture_->Width(), picture_->Height(), 0, 0, picture_->Width(),
                          picture_->Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ui_->EndFrame(frame_);
    hasFrame_ = true;
    uiCommands_.clear();
    canvasRanges_.clear();
    uiBuilt_ = false;
    world_ = nullptr;
    if (!reportedGlError_ && frame_ % kSweepInterval == 1) {
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            reportedGlError_ = true;
            Log::Error("GL: error 0x{:x} while drawing a frame (reported once)", error);
        }
    }
}

void GlRenderBackend::ReadScreen(Texture2D& destination) {
    if (!hasFrame_) {
        World* world = World::TryCurrent();
        const Screen screen = world ? world->GetScreen() : Screen{};
        destination.Resize(screen.width, screen.height);
        destination.Fill(Color::Black);
        return;
    }
    const int width = picture_->Width();
    const int height = picture_->Height();
    readBack_.resize(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_->Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The screen has no transparency, whatever alpha the clear colours and blends left behind.
    for (Color32& pixel : readBack_)
        pixel.a = 255;
    destination.Resize(width, height);
    destination.SetPixels(readBack_);
}

}  // namespace engine
