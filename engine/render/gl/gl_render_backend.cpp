/*
 * Turns a world into GL draws over a frame that runs BeginFrame, DrawCamera for the cameras,
 * DrawCanvas, then EndFrame. Within a camera, Prepare turns a renderer into an Item holding
 * buffers, look, texture and lights; opaque Items go straight to DrawItem, transparent ones wait
 * in deferred_ until the camera's canvases are drawn. The frame's calls share world_, the UI list
 * built on first need, and screenStarted_, which records whether the picture has been cleared yet.
 * GL state such as write masks, depth function and bound program carries over between steps, so
 * the steps set or restore what the next one relies on.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "engine/render/gl/gl_world_text.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer_3d.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

constexpr std::string_view kEmissionColor = "_EmissionColor";
// Caches are swept of dead assets this often (frames).
constexpr int64_t kSweepInterval = 60;
constexpr int kParticleTextureSize = 64;
static_assert(Light::kMaxPointLights == 4, "the mesh shader takes four point lights");

/// A soft round spot: what particles without a texture of their own look like.
GLuint MakeParticleTexture() {
    // Four bytes per texel, so 64 * 64 * 4 = 16384 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(kParticleTextureSize) * kParticleTextureSize * 4);
    const float half = kParticleTextureSize * 0.5f;
    for (int y = 0; y < kParticleTextureSize; ++y) {
        for (int x = 0; x < kParticleTextureSize; ++x) {
            // The added 0.5 samples texel centres, which keeps the spot symmetric: x = 0 gives
            // -0.984 and x = 63 gives 0.984.
            float dx = (static_cast<float>(x) + 0.5f - half) / half;
            float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // 1 at the centre and 0 on the circle that touches the edges. The corners lie about
            // 1.39 out, so the clamp keeps them from going negative.
            float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kParticleTextureSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The factor 1.6 gives a solid core: alpha is full from t = 0.625 up, then falls off
            // linearly, so t = 0.25 gives 102.
            p[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, t * 1.6f) * 255.0f));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kParticleTextureSize, kParticleTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded. GL's default minifying filter needs mipmaps, and without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering at the border from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// glClear obeys the write masks, and SetBlend turns depth writes off for transparent draws. Call
// this before a clear, or a leftover mask would leave old depth, stencil or colour in place.
void ResetWriteMasks() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
}

}  // namespace

// The order of creation matters: the UI renderer takes the texture cache, and the world text takes
// the UI's atlas. The members are declared in the same order, so they are destroyed in reverse,
// users before what they use.
GlRenderBackend::GlRenderBackend(bool gles) : gles_(gles), defaultMaterial_("lit") {
    // glGetString may return null, which must not reach the std::string assignment; the name then
    // stays empty.
    if (const GLubyte* name = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(name);
    meshProgram_ = std::make_unique<GlProgram>();
    textures_ = std::make_unique<GlTextureCache>();
    meshes_ = std::make_unique<GlMeshCache>();
    ui_ = std::make_unique<GlUiRenderer>(gles, *textures_);
    worldText_ = std::make_unique<GlWorldText>(ui_->Atlas());
    picture_ = std::make_unique<GlRenderTarget>();
    particleTexture_ = MakeParticleTexture();

    if (meshProgram_->Build("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, gles)) {
        const GlProgram& p = *meshProgram_;
        // Filled by position, so this list must keep the order in which MeshUniforms declares its
        // fields. If the build fails they all stay at -1.
        uniforms_ = {p.Uniform("u_model"),      p.Uniform("u_viewProjection"), p.Uniform("u_uvTransform"),
                     p.Uniform("u_baseColor"),  p.Uniform("u_emission"),       p.Uniform("u_lit"),
                     p.Uniform("u_opaque"),     p.Uniform("u_toLight"),        p.Uniform("u_lightColor"),
                     p.Uniform("u_ambient"),    p.Uniform("u_pointCount"),     p.Uniform("u_pointPosition"),
                     p.Uniform("u_pointColor"), p.Uniform("u_pointRange"),     p.Uniform("u_glyph")};
        // glUniform1i writes to the program in use, hence Use first. Sampler unit 0 matches the
        // GL_TEXTURE0 that DrawCamera makes active.
        p.Use();
        glUniform1i(p.Uniform("u_texture"), 0);
    }
    // Passes the default light through SetLight to normalise it: its direction as written has a
    // length of about 1.0025.
    SetLight(light_);
    valid_ = meshProgram_->IsValid() && ui_->IsValid();
    if (!valid_) Log::Error("GL: the renderer's shaders did not build; frames stay black");
}

// The particle texture is a bare GL name, so it is deleted by hand; the other helpers are released
// by their unique_ptrs. The GL context must still be current here.
GlRenderBackend::~GlRenderBackend() {
    if (particleTexture_) glDeleteTextures(1, &particleTexture_);
}

// Keeps toLight at unit length, as the shading expects: (0, 2, 0) becomes (0, 1, 0). A zero vector
// has no direction and would divide by zero, so it becomes straight up.
void GlRenderBackend::SetLight(const Light& light) {
    light_ = light;
    const float length = glm::length(light_.toLight);
    light_.toLight = length > 0 ? light_.toLight / length : Vec3(0, 1, 0);
}

// Stores the world for the calls that follow; EndFrame clears the pointer again, so the world must
// live until then.
void GlRenderBackend::BeginFrame(World& world) {
    world_ = &world;
    ++frame_;
    uiBuilt_ = false;
    screenStarted_ = false;
    const Screen& screen = world.GetScreen();
    ResetWriteMasks();
    // A screen of size 0 still gets a 1 x 1 picture, the smallest a target can be.
    picture_->Resize(std::max(1, screen.width), std::max(1, screen.height), true);

    meshes_->SetFrame(frame_);
    // frame_ was raised above and starts at 1, so the sweeps fall on frames 60, 120 and so on.
    if (frame_ % kSweepInterval == 0) {
        meshes_->Sweep();
        textures_->Sweep();
        for (auto it = targets_.begin(); it != targets_.end();) {
            if (it->second.source.expired()) {
                // The override names the target's colour texture, so it is removed before the
                // erase destroys the target.
                textures_->ClearOverride(it->second.image);
                it = targets_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Builds the UI commands at most once a frame, whether a camera or DrawCanvas asks first, and cuts
// them into ranges of neighbouring commands with the same canvas. Commands of canvases A, A, B
// give A [0, 2) and B [2, 3). A canvas that comes up again later gets a second range, so draw
// order is kept.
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

// Finds or makes the GPU target of a render texture and points the texture's CPU image at it. Null
// means the framebuffer could not be made, and the camera is then skipped.
GlRenderTarget* GlRenderBackend::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = targets_[texture.get()];
    // The map is keyed by address, and a new texture can land on the address of a dead one.
    // Comparing the weak pointer's owner catches that, and the entry starts over with a fresh
    // target.
    if (!entry.target || entry.source.lock() != texture) {
        if (entry.image) textures_->ClearOverride(entry.image);
        entry.source = texture;
        entry.target = std::make_unique<GlRenderTarget>();
    }
    ResetWriteMasks();
    // Asked on every call, so a render texture whose size or depth setting changed gets a matching
    // target.
    if (!entry.target->Resize(texture->Width(), texture->Height(), texture->HasDepth())) return nullptr;
    // What shows the texture samples the camera's GPU picture directly.
    entry.image = texture->Image().get();
    // Set again each time, because both the image and the target's colour texture can differ from
    // those of the last call.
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
    // With bits still 0 the camera draws over colour and depth exactly as the camera before it
    // left them.
    if (bits) glClear(bits);
}

// Uses the first filled material slot for the whole renderer, or the default lit material when all
// slots are empty. The returned pointer is not owned, so the look is only good while that material
// lives.
GlRenderBackend::MaterialLook GlRenderBackend::LookOf(const Renderer& renderer,
                                                      const RenderDraw& draw) const {
    MaterialLook look;
    look.material = &defaultMaterial_;
    for (const AssetRef<Material>& slot : renderer.sharedMaterials) {
        if (slot) {
            look.material = slot.Get();
            break;
        }
    }
    const Material& m = *look.material;
    const MaterialBlend blend = m.Blend();
    look.additive = blend == MaterialBlend::Additive;
    // One reason is enough: a material with opaque blending, queue 2000 and alpha 0.5 is still
    // transparent. The limit of 0.999 lets an alpha that is off by rounding, such as 0.9995, count
    // as opaque.
    look.transparent =
        draw.blended || blend != MaterialBlend::Opaque || m.RenderQueue() >= 2500 || m.color().a < 0.999f;
    look.lit = draw.lit && m.IsLit();
    return look;
}

// Sets blending and depth writes together. Opaque draws write depth; transparent ones are tested
// against it but leave it alone, so they cannot hide one another and rely on the back-to-front
// sort instead.
void GlRenderBackend::SetBlend(const MaterialLook& look) {
    if (!look.transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    if (look.additive) {
        // Adds the source colour, weighted by its alpha, to the picture and keeps the alpha
        // already there.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has factors of its own so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75. With the colour factors it would come out as 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(GL_FALSE);
}

// Draws one prepared Item. The mesh program must be in use with the camera's view-projection and
// light uniforms set, which DrawCamera takes care of.
void GlRenderBackend::DrawItem(const Item& item) {
    const MaterialLook& look = item.look;
    const Mat4& model = item.model;
    SetBlend(look);
    const Material& m = *look.material;
    const Color base = m.color();
    // Black is the default because emission is added: a material without the property gains no
    // light.
    const Color emission = m.GetColor(kEmissionColor, Color::Black);
    const Vec2 offset = m.MainTextureOffset();
    const Vec2 scale = m.MainTextureScale();
    // The texture is chosen in this order: glyph atlas for a text, the draw's own texture, the
    // material's main texture, then this fallback.
    GLuint texture = item.fallbackTexture;
    const auto& maps = m.Textures();
    if (item.text) {
        texture = ui_->Atlas().Texture();
    } else if (item.texture) {
        texture = item.texture;
    } else if (auto found = maps.find(Material::kMainTexture); found != maps.end() && found->second) {
        texture = textures_->Get(found->second.Shared());
    }

    glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, &model[0][0]);
    glUniform4f(uniforms_.uvTransform, scale.x, scale.y, offset.x, offset.y);
    glUniform4f(uniforms_.baseColor, base.r, base.g, base.b, base.a);
    glUniform3f(uniforms_.emission, emission.r, emission.g, emission.b);
    glUniform1f(uniforms_.lit, look.lit ? 1.0f : 0.0f);
    glUniform1f(uniforms_.opaque, look.transparent ? 0.0f : 1.0f);
    glUniform1f(uniforms_.glyph, item.text ? 1.0f : 0.0f);
    const PointLights& points = item.points;
    glUniform1i(uniforms_.pointCount, points.count);
    if (points.count > 0) {
        // Uploads the array as one run of floats, which relies on Vec3 being three packed floats.
        glUniform3fv(uniforms_.pointPosition, points.count, &points.positions[0].x);
        glUniform3fv(uniforms_.pointColor, points.count, &points.colors[0].x);
        glUniform1fv(uniforms_.pointRange, points.count, points.ranges.data());
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Clockwise triangles are the front here. A scale of (-1, 1, 1) has determinant -1, so the
    // front becomes counter-clockwise and the same outer faces stay visible.
    if (item.cull) {
        glEnable(GL_CULL_FACE);
        // A mirroring transform turns the triangles' winding around.
        glFrontFace(glm::determinant(Mat3(model)) < 0 ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(item.buffers->vao);
    glDrawElements(GL_TRIANGLES, item.buffers->indexCount, GL_UNSIGNED_INT, nullptr);
}

// World texts branch off first, because their mesh comes from the glyph atlas and not from
// PrepareDraw.
bool GlRenderBackend::Prepare(Renderer& renderer, const Camera& camera, Item& item) {
    if (auto* text = dynamic_cast<TextRenderer3D*>(&renderer)) return PrepareText(*text, camera, item);
    RenderDraw draw;
    if (!renderer.PrepareDraw(camera, bakeScratch_, draw)) return false;
    // A baked mesh goes up now, so the scratch mesh is free for the next renderer.
    item.buffers =
        draw.bakedMesh ? meshes_->Stream(&renderer, *draw.bakedMesh) : meshes_->Get(draw.sharedMesh);
    if (!item.buffers) return false;
    item.model = draw.model;
    item.look = LookOf(renderer, draw);
    item.cull = draw.cullBackFaces;
    item.fallbackTexture = draw.softSpot ? particleTexture_ : textures_->White();
    if (draw.texture) item.texture = textures_->Get(draw.texture);
    // Must follow LookOf, since it reads item.look.lit and gathers nothing for an unlit look.
    GatherPointLights(renderer, item);
    return true;
}

bool GlRenderBackend::PrepareText(TextRenderer3D& text, const Camera& camera, Item& item) {
    // The bake resolution depends on the camera, so a text is baked anew for each camera that
    // draws it.
    if (!worldText_->Bake(text, GlWorldText::PixelsPerUnit(text, camera), bakeScratch_)) return false;
    item.buffers = meshes_->Stream(&text, bakeScratch_);
    if (!item.buffers) return false;
    RenderDraw draw;
    // Marks the look transparent whatever the material says, which sends the text to the deferred
    // pass where its glyph edges can blend.
    draw.blended = true;
    draw.cullBackFaces = false;
    item.model = text.TextToWorld(camera);
    item.look = LookOf(text, draw);
    item.cull = false;
    item.text = &text;
    // Read after the bake: if baking this text itself restarted the atlas, the Item carries the
    // new generation and is not taken for stale.
    item.atlasGeneration = ui_->Atlas().Generation();
    GatherPointLights(text, item);
    return true;
}

void GlRenderBackend::GatherPointLights(const Renderer& renderer, Item& item) const {
    item.points.count = 0;
    if (!item.look.lit || !world_) return;
    // Inside this class plain Light means the nested fallback struct, so the component has to be
    // written engine::Light.
    const std::vector<engine::Light*>& lights = engine::Light::All(*world_);
    if (lights.empty()) return;
    // Holds kMaxPointLights entries, which the static_assert at the top ties to the four slots of
    // PointLights and the shader.
    std::array<const engine::Light*, engine::Light::kMaxPointLights> reaching{};
    const size_t count = PointLightsReaching(lights, renderer.GetBounds(), reaching);
    for (size_t i = 0; i < count; ++i) {
        const engine::Light& light = *reaching[i];
        const Color radiance = light.Radiance();
        item.points.positions[i] = light.GetTransform().Position();
        item.points.colors[i] = Vec3(radiance.r, radiance.g, radiance.b);
        item.points.ranges[i] = light.range;
    }
    item.points.count = static_cast<int>(count);
}

// Draws the UI ranges this camera shows, merging neighbours. For ranges shown, shown, hidden,
// shown it makes two draws: the first two together, then the last.
void GlRenderBackend::DrawCameraCanvases(const Camera& camera, const Mat4& viewProjection) {
    EnsureUiList();
    for (size_t i = 0; i < canvasRanges_.size();) {
        // Neighbouring canvases that this camera shows go into one UI draw.
        auto shown = [&](const CanvasRange& range) {
            // Commands without a canvas belong to no camera.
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
        // Ranges follow each other without gaps, so the first begin and the last end enclose
        // exactly the merged commands.
        const size_t begin = canvasRanges_[i].begin;
        const size_t end = canvasRanges_[last].end;
        glEnable(GL_DEPTH_TEST);
        // Lets UI elements pass at a depth equal to what is already there, which GL_LESS would
        // reject; the default is put back after the draw.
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
    // The pixels must fit the image exactly, so on a size mismatch the image keeps its old
    // content.
    if (image.Width() != width || image.Height() != height) return;
    readBack_.resize(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    // A row is width * 4 bytes, always a multiple of 4, so no padding is written and the rows fit
    // the packed Color32 buffer.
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
    // Set as soon as a screen camera starts, so later cameras and DrawCanvas draw over its picture
    // and do not clear it to black.
    if (!texture) screenStarted_ = true;
    Clear(camera, firstOnScreen);

    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    meshProgram_->Use();
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    Vec3 toLight = light_.toLight;
    Color lightColor = light_.color;
    if (world_) {
        // A sun replaces direction and colour only; ambient still comes from the backend's own
        // light.
        if (const engine::Light* sun = BrightestDirectional(engine::Light::All(*world_))) {
            toLight = sun->ToLight();
            lightColor = sun->Radiance();
        }
    }
    glUniform3f(uniforms_.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(uniforms_.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(uniforms_.ambient, light_.ambient.r, light_.ambient.g, light_.ambient.b);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);

    const Vec3 eye = camera.GetTransform().Position();
    deferred_.clear();
    for (Renderer* renderer : renderers) {
        Item item;
        if (!Prepare(*renderer, camera, item)) continue;
        // Opaque Items can be drawn at once in list order, as the depth buffer sorts them out.
        if (!item.look.transparent) {
            DrawItem(item);
            continue;
        }
        // Measured to the centre of the bounds, so a renderer is sorted as a whole and not
        // triangle by triangle.
        item.distance = glm::length(renderer->GetBounds().center - eye);
        deferred_.push_back(item);
    }

    DrawCameraCanvases(camera, viewProjection);

    if (!deferred_.empty()) {
        // Farthest first. The stable sort keeps list order for ties: distances 5, 9, 5 become 9,
        // first 5, second 5, so equal ones do not swap between frames.
        std::stable_sort(deferred_.begin(), deferred_.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        // The canvases may have left another program bound. Uniform values stay with their
        // program, so the camera and light values set above still hold.
        meshProgram_->Use();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        for (Item& item : deferred_) {
            // A canvas or a later text may have started the glyph atlas over since this was baked.
            if (item.text && item.atlasGeneration != ui_->Atlas().Generation()) {
                Item fresh;
                // A text that can no longer be baked is dropped, as its old texture coordinates
                // point into an atlas that has been refilled. The check runs just before each
                // draw, so a restart caused by an earlier text in this loop is noticed too.
                if (!PrepareText(*item.text, camera, fresh)) continue;
                fresh.distance = item.distance;
                item = fresh;
            }
            DrawItem(item);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Later clears need depth writes, which the last transparent draw turned off.
    glDepthMask(GL_TRUE);

    if (texture) {
        // glReadPixels waits for the GPU to finish, so each camera with a render texture costs a
        // stall.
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
    // One unit is one pixel with the origin at the bottom left: on an 800 x 600 picture, (400,
    // 300) lands in the middle.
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

// Presents the picture, then drops everything tied to this frame's world. The picture itself is
// kept, and ReadScreen reads it later.
void GlRenderBackend::EndFrame(World& world) {
    (void)world;
    if (presentToWindow_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination have the same size, so the copy is 1:1 and GL_NEAREST changes no
        // pixel.
        glBlitFramebuffer(0, 0, picture_->Width(), picture_->Height(), 0, 0, picture_->Width(),
                          picture_->Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ui_->EndFrame(frame_);
    worldText_->EndFrame(frame_);
    hasFrame_ = true;
    // The commands and ranges hold raw Canvas pointers, so they must not outlive the frame.
    uiCommands_.clear();
    canvasRanges_.clear();
    uiBuilt_ = false;
    world_ = nullptr;
    // Looks at frames 1, 61, 121 and so on until an error is found. GL keeps an error flag until
    // it is read, so one raised between checks still shows up.
    if (!reportedGlError_ && frame_ % kSweepInterval == 1) {
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            reportedGlError_ = true;
            Log::Error("GL: error 0x{:x} while drawing a frame (reported once)", error);
        }
    }
}

// Reads the off-screen picture, so it works between frames and with presenting turned off. Before
// the first EndFrame it gives black at the current world's screen size, or a default Screen's size
// without a world.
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
