#pragma once
// The GLSL bodies of the backend's programs. They are written in the subset that GLSL 3.30 core
// and GLSL ES 3.00 share; GlProgram puts the right #version line (and precision) in front.

namespace engine::gl_shaders {

/// Meshes, lines, particles, sprites and world text: one directional light, up to four point
/// lights and ambient on the material's base colour, the emission added on top, the main texture
/// with offset and scale (or a glyph atlas read as coverage).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

/// UI quads and glyphs in one vertex format (position, uv, colour, style).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl_shaders
