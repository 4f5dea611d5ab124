/*
 * Keeps mesh data in GL buffers, along two paths that share Convert and Upload. Get serves shared
 * meshes and uploads again only when the version differs from the one recorded, while Stream
 * uploads on each call into a buffer kept per owner. Sweep frees what is no longer needed: entries
 * whose mesh has died and streams left unused for too long. All of it, the destructor included,
 * makes GL calls and so needs the context current.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <algorithm>
#include <cstddef>

#include "engine/log/log.h"
#include "engine/render/color32.h"

namespace engine {

namespace {

// A stream buffer not drawn for this many frames belongs to a renderer that is gone or hidden.
constexpr int64_t kStreamKeepFrames = 120;

// Records the layout in the bound vertex array and takes the data from the bound array buffer, so
// both must be bound before the call. Colour bytes are normalised: 255 reaches the shader as 1.0.
void SetUpLayout() {
    constexpr GLsizei stride = sizeof(GlMeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlMeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlMeshVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlMeshVertex, color)));
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : assets_)
        Release(entry.buffers);
    for (auto& [key, entry] : streams_)
        Release(entry.buffers);
}

void GlMeshCache::Release(GlMeshBuffers& buffers) {
    if (buffers.vao) glDeleteVertexArrays(1, &buffers.vao);
    if (buffers.vertexBuffer) glDeleteBuffers(1, &buffers.vertexBuffer);
    if (buffers.indexBuffer) glDeleteBuffers(1, &buffers.indexBuffer);
    // Clears the names and the capacities too, so a later Upload into this struct starts from
    // nothing instead of trusting the old sizes.
    buffers = {};
}

// Leaves its result in vertices_ and indices_, which are reused to save allocations. The next
// Convert overwrites them, so they must be uploaded before that.
void GlMeshCache::Convert(const Mesh& mesh) {
    const size_t count = mesh.vertices.size();
    vertices_.resize(count);
    // Texture coordinates and colours count only when there is one per vertex. Otherwise the whole
    // array is ignored, and the vertices get zero coordinates or opaque white.
    const bool hasUv = mesh.uvs.size() == count;
    const bool hasColor = mesh.colors.size() == count;
    for (size_t i = 0; i < count; ++i) {
        GlMeshVertex& v = vertices_[i];
        v.position[0] = mesh.vertices[i].x;
        v.position[1] = mesh.vertices[i].y;
        v.position[2] = mesh.vertices[i].z;
        v.uv[0] = hasUv ? mesh.uvs[i].x : 0.0f;
        v.uv[1] = hasUv ? mesh.uvs[i].y : 0.0f;
        Color32 c = hasColor ? Color32::FromColor(mesh.colors[i]) : Color32{255, 255, 255, 255};
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    // An index past the vertices would make the GPU read outside the buffer: such triangles
    // (and a trailing partial triangle) are left out.
    indices_.clear();
    // Integer division cuts off a partial triangle: 8 indices give 6.
    const size_t whole = mesh.indices.size() / 3 * 3;
    bool dropped = whole != mesh.indices.size();
    for (size_t i = 0; i < whole; i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= count || b >= count || c >= count) {
            dropped = true;
            continue;
        }
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // The flag belongs to the cache, not to the mesh, so only the first bad mesh is named.
    if (dropped && !warnedBadIndices_) {
        warnedBadIndices_ = true;
        Log::Warning(
            "GL: mesh \"{}\" has triangles that name missing vertices; they are not drawn "
            "(reported once)",
            mesh.AssetPath());
    }
}

void GlMeshCache::Upload(GlMeshBuffers& buffers, std::span<const GlMeshVertex> vertices,
                         std::span<const uint32_t> indices, GLenum usage) {
    if (!buffers.vao) {
        glGenVertexArrays(1, &buffers.vao);
        glGenBuffers(1, &buffers.vertexBuffer);
        glGenBuffers(1, &buffers.indexBuffer);
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
        SetUpLayout();
        // A vertex array remembers its index buffer, so binding the array brings it back. The
        // array buffer binding is not part of that state, which is why the branch below binds it
        // again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    } else {
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    }
    const size_t vertexBytes = vertices.size_bytes();
    const size_t indexBytes = indices.size_bytes();
    // Grow by doubling so that streams of changing length settle on one allocation.
    if (vertexBytes > buffers.vertexCapacity) {
        // With a capacity of 1000 bytes, a need of 1200 allocates 2000 and a need of 5000
        // allocates 5000. Allocating discards the old contents, which is harmless because the full
        // data is written next.
        buffers.vertexCapacity = std::max(vertexBytes, buffers.vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffers.vertexCapacity), nullptr, usage);
    }
    if (vertexBytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    if (indexBytes > buffers.indexCapacity) {
        buffers.indexCapacity = std::max(indexBytes, buffers.indexCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffers.indexCapacity), nullptr, usage);
    }
    if (indexBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
    // The buffer can be larger than this upload and hold old indices past its end; this count
    // keeps draws within the new ones.
    buffers.indexCount = static_cast<GLsizei>(indices.size());
    // Unbinds the vertex array so that a later index buffer binding elsewhere does not change it.
    glBindVertexArray(0);
}

const GlMeshBuffers* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    AssetEntry& entry = assets_[mesh.get()];
    // The key is a bare address, and a new mesh can be allocated where a dead one was. The weak
    // reference tells them apart, and the version recorded for the old mesh is then dropped.
    if (entry.buffers.vao && entry.source.lock() != mesh) entry.version = 0;
    if (entry.version != mesh->Version()) {
        entry.source = mesh;
        Convert(*mesh);
        Upload(entry.buffers, vertices_, indices_, GL_STATIC_DRAW);
        entry.version = mesh->Version();
    }
    // A mesh without a drawable triangle gives null, yet its version is recorded, so it is not
    // converted again on each call.
    return entry.buffers.indexCount > 0 ? &entry.buffers : nullptr;
}

const GlMeshBuffers* GlMeshCache::Stream(const void* owner, const Mesh& mesh) {
    Convert(mesh);
    return Stream(owner, vertices_, indices_);
}

// The owner serves only as a key and is not dereferenced. Each owner has one set of buffers, so a
// second call with the same owner replaces the data of the first.
const GlMeshBuffers* GlMeshCache::Stream(const void* owner, std::span<const GlMeshVertex> vertices,
                                         std::span<const uint32_t> indices) {
    StreamEntry& entry = streams_[owner];
    entry.lastUsed = frame_;
    Upload(entry.buffers, vertices, indices, GL_DYNAMIC_DRAW);
    return entry.buffers.indexCount > 0 ? &entry.buffers : nullptr;
}

// Reads frame_ but does not advance it. A stream last used in frame 10 survives through frame 130
// and is released in frame 131.
void GlMeshCache::Sweep() {
    const int64_t frame = frame_;
    for (auto it = assets_.begin(); it != assets_.end();) {
        if (it->second.source.expired()) {
            Release(it->second.buffers);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // advances by itself only when the entry stays.
            it = assets_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = streams_.begin(); it != streams_.end();) {
        if (frame - it->second.lastUsed > kStreamKeepFrames) {
            Release(it->second.buffers);
            it = streams_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
