#pragma once
// GlTextureCache: GPU copies of CPU textures, uploaded on first use and again whenever the
// texture's Version() changes. Images that a camera draws into (render textures) are shown
// straight from the camera's GPU target instead of being uploaded.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/texture_2d.h"

namespace engine {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture of `texture`, uploaded when new or changed; the white texture for null or
    /// an empty image.
    GLuint Get(const std::shared_ptr<Texture2D>& texture);
    /// 1 x 1 opaque white: what untextured images and materials sample.
    GLuint White() const { return white_; }

    /// From now on `image` is drawn from `texture` (owned by the caller) rather than uploaded.
    void SetOverride(const Texture2D* image, GLuint texture);
    void ClearOverride(const Texture2D* image);

    /// Drops the GPU copies of textures that no longer exist.
    void Sweep();
    int Size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::weak_ptr<Texture2D> source;
        GLuint texture = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
    };
    void Upload(Entry& entry, const Texture2D& texture);

    std::unordered_map<const Texture2D*, Entry> entries_;
    std::unordered_map<const Texture2D*, GLuint> overrides_;
    GLuint white_ = 0;
};

}  // namespace engine
