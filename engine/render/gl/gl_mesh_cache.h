#pragma once
// GlMeshCache: GPU copies of meshes. Mesh assets are uploaded once and again when their
// Version() changes; meshes rebuilt every frame (baked skins and lines, particle quads) are
// streamed into buffers kept per owner.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/geometry/mesh.h"

namespace engine {

/// The vertex layout of every 3D draw: position, texture coordinate, colour (8 bits a channel).
struct GlMeshVertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
};

/// One mesh on the GPU, drawn with glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT).
struct GlMeshBuffers {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0;  // bytes
    size_t indexCapacity = 0;   // bytes
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU copy of a mesh asset (refreshed when its version changed); null for an empty mesh.
    const GlMeshBuffers* Get(const std::shared_ptr<Mesh>& mesh);
    /// Uploads a mesh made this frame into the buffers of `owner`.
    const GlMeshBuffers* Stream(const void* owner, const Mesh& mesh);
    /// Uploads ready-made vertices and indices into the buffers of `owner`.
    const GlMeshBuffers* Stream(const void* owner, std::span<const GlMeshVertex> vertices,
                                std::span<const uint32_t> indices);

    /// Frame number, so streams know when they were last drawn.
    void SetFrame(int64_t frame) { frame_ = frame; }
    /// Drops meshes that no longer exist and streams not drawn for a while.
    void Sweep();
    int AssetCount() const { return static_cast<int>(assets_.size()); }

private:
    struct AssetEntry {
        std::weak_ptr<Mesh> source;
        GlMeshBuffers buffers;
        uint64_t version = 0;
    };
    struct StreamEntry {
        GlMeshBuffers buffers;
        int64_t lastUsed = 0;
    };
    /// Fills the scratch arrays from a mesh; triangles with indices past the vertices are dropped.
    void Convert(const Mesh& mesh);
    static void Upload(GlMeshBuffers& buffers, std::span<const GlMeshVertex> vertices,
                       std::span<const uint32_t> indices, GLenum usage);
    static void Release(GlMeshBuffers& buffers);

    std::unordered_map<const Mesh*, AssetEntry> assets_;
    std::unordered_map<const void*, StreamEntry> streams_;
    std::vector<GlMeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    int64_t frame_ = 0;
    bool warnedBadIndices_ = false;
};

}  // namespace engine
