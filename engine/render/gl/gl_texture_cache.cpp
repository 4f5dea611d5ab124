/*
 * Maps CPU textures to GL textures, keyed by address. Get answers from the white texture, an
 * override or an entry, and calls Upload when the entry's version is out of date. A weak link in
 * the entry tells a living texture from a new one at the same address, and lets Sweep find the
 * dead ones.
 */
#include "engine/render/gl/gl_texture_cache.h"

namespace engine {

GlTextureCache::GlTextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The wrap mode can stay at its default, since any coordinate reads the one texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Override textures belong to their callers and are not deleted here.
GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return white_;
    // Overrides are tried before the size check, so an image without CPU pixels can still show its
    // GPU target.
    if (!overrides_.empty()) {
        auto found = overrides_.find(texture.get());
        if (found != overrides_.end()) return found->second;
    }
    if (texture->Width() <= 0 || texture->Height() <= 0) return white_;
    Entry& entry = entries_[texture.get()];
    // The address may belong to a new texture after the old one died: the weak link tells.
    if (entry.texture && entry.source.lock() != texture) entry.version = 0;
    // A reused address arrives with version 0, so a non-zero Version() leads to an upload into the
    // GL texture its predecessor left.
    if (!entry.texture || entry.version != texture->Version()) {
        entry.source = texture;
        Upload(entry, *texture);
    }
    return entry.texture;
}

void GlTextureCache::Upload(Entry& entry, const Texture2D& texture) {
    if (!entry.texture) glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // RGBA rows are a multiple of 4 bytes at any width, so this alignment means rows without
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const void* pixels = texture.Pixels().data();
    // An unchanged size overwrites the existing storage; otherwise it is allocated anew under the
    // same id.
    if (entry.width == texture.Width() && entry.height == texture.Height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
        entry.width = texture.Width();
        entry.height = texture.Height();
    }
    // Filter and wrap are set only during an upload, so a change to either reaches GL only
    // together with a new Version().
    GLint filter = texture.FilterMode() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = texture.WrapMode() == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.version = texture.Version();
}

void GlTextureCache::SetOverride(const Texture2D* image, GLuint texture) {
    overrides_[image] = texture;
}

// The key is a bare address and Sweep leaves overrides alone, so call this before the image dies
// or a later texture at that address would inherit the override.
void GlTextureCache::ClearOverride(const Texture2D* image) {
    overrides_.erase(image);
}

// Erasing returns the next iterator, which is why the loop steps forward only when it keeps an
// entry.
void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
