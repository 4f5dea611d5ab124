/*
 * Two vertex and fragment pairs, one for meshes and one for the UI, kept as raw strings that are
 * compiled at run time. Within a pair the v_ outputs and inputs must agree in name and type, and
 * the attribute locations must match the vertex buffers that feed them. Both fragment stages
 * multiply texture and colour, then discard almost transparent pixels before writing.
 */
#include "engine/render/gl/gl_shader_sources.h"

namespace engine::gl_shaders {

// The world position is computed on its own because the fragment stage derives the face normal and
// the point light distances from it. The uv is scaled first and then offset: 0.5 with scale 2 and
// offset 0.25 becomes 1.25.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
// xy: texture scale, zw: texture offset
uniform vec4 u_uvTransform;

out vec3 v_worldPosition;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

// The loop bound and array sizes of 4 have to stay equal to Light::kMaxPointLights. u_toLight must
// arrive with unit length, since it is not normalized here, and ranges in use must be above zero
// because they divide. At half its range a point light has fade 0.5 and adds a quarter of its
// colour, before the angle counts. Emission is added after the lighting, so it shows in the dark.
const char* const kMeshFragment = R"(
in vec3 v_worldPosition;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;
uniform vec4 u_baseColor;
uniform vec3 u_emission;
// 1: lit by the light and ambient; 0: the colour as it is (lines, particles, unlit materials)
uniform float u_lit;
// 1: the target keeps an opaque alpha (opaque queue); 0: the alpha is blended
uniform float u_opaque;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
// Point lights that reach what is drawn; each fades out towards its range.
uniform int u_pointCount;
uniform vec3 u_pointPosition[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];
// 1: the texture is a glyph atlas whose red channel is coverage (world text)
uniform float u_glyph;

layout(location = 0) out vec4 o_color;

void main() {
    vec4 texel = texture(u_texture, v_uv);
    texel = mix(texel, vec4(1.0, 1.0, 1.0, texel.r), u_glyph);
    vec4 albedo = texel * u_baseColor * v_color;
    if (albedo.a <= 0.001) discard;
    // The face's own normal from the screen-space slope of the position: the low-poly look is
    // flat per triangle whatever normals the mesh carries. In this left-handed world the cross
    // product of the screen axes points away from the viewer.
    vec3 normal = -normalize(cross(dFdx(v_worldPosition), dFdy(v_worldPosition)));
    float diffuse = max(dot(normal, u_toLight), 0.0);
    vec3 received = u_ambient + u_lightColor * diffuse;
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 toPoint = u_pointPosition[i] - v_worldPosition;
        float distance = length(toPoint);
        float fade = clamp(1.0 - distance / u_pointRange[i], 0.0, 1.0);
        received += u_pointColor[i] * max(dot(normal, toPoint / max(distance, 1e-4)), 0.0) * fade * fade;
    }
    vec3 light = mix(vec3(1.0), received, u_lit);
    o_color = vec4(albedo.rgb * light + u_emission, mix(albedo.a, 1.0, u_opaque));
}
)";

// Positions get no model matrix, so they must already be in the space that u_viewProjection
// expects.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
// x: whiteness 0..1 (the white flash), y: 1 for glyphs (the texture's red channel is coverage)
layout(location = 3) in vec2 a_style;

uniform mat4 u_viewProjection;

out vec2 v_uv;
out vec4 v_color;
out vec2 v_style;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_style = a_style;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Whiteness is blended in after the tint and leaves alpha alone, so a flash keeps the element's
// shape: at 0.5 a channel of 0.2 becomes 0.6.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_style;

uniform sampler2D u_texture;

layout(location = 0) out vec4 o_color;

void main() {
    vec4 texel = texture(u_texture, v_uv);
    if (v_style.y > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
    vec4 color = texel * v_color;
    color.rgb = mix(color.rgb, vec3(1.0), clamp(v_style.x, 0.0, 1.0));
    // Fully transparent pixels neither show nor mark a mask's shape in the stencil.
    if (color.a <= 0.001) discard;
    o_color = color;
}
)";

}  // namespace engine::gl_shaders
