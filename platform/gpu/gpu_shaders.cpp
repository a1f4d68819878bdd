#include "platform/gpu/gpu_shaders.h"

const char* const kGpuFixedVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_texcoord;

uniform mat4 u_world_view_proj;
uniform mat4 u_world_view;
// x, y: the shift from integer pixel centres to OpenGL's half-pixel centres, in NDC units;
// z: 1, or -1 when drawing into a texture target (row 0 at v = 0).
uniform vec3 u_clip_adjust;

SHADE_QUALIFIER out vec4 v_colour;
out vec2 v_texcoord;
out float v_eye_z;
out float v_eye_distance;
out float v_clip_w;
noperspective out float v_screen_z;

void main() {
    // Matrices arrive row-major for row vectors; read as column-major they are transposed,
    // so matrix * column vector gives the same product.
    vec4 p = u_world_view_proj * vec4(a_position, 1.0);
    vec4 e = u_world_view * vec4(a_position, 1.0);
    v_colour = a_colour;
    v_texcoord = a_texcoord;
    v_eye_z = e.z;
    v_eye_distance = length(e.xyz);
    v_clip_w = p.w;
    v_screen_z = p.z / p.w;
    gl_Position = vec4(p.x + u_clip_adjust.x * p.w, u_clip_adjust.z * p.y + u_clip_adjust.y * p.w,
                       2.0 * p.z - p.w, p.w);
}
)";

const char* const kGpuFixedFragmentShader = R"(
SHADE_QUALIFIER in vec4 v_colour;
in vec2 v_texcoord;
in float v_eye_z;
in float v_eye_distance;
in float v_clip_w;
noperspective in float v_screen_z;

uniform sampler2D u_texture0;
uniform bool u_has_texture;
uniform bool u_modulate;
uniform bool u_alpha_test;
uniform int u_alpha_func;
uniform float u_alpha_ref;
// 0 off, 1 per-pixel (screen depth, or w under a perspective projection), 2 vertex (eye z),
// 3 vertex (eye distance).
uniform int u_fog_mode;
uniform bool u_fog_use_w;
uniform vec4 u_fog_colour;
uniform vec2 u_fog_range;

out vec4 o_colour;

bool compare(int func, float a, float ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 t = u_has_texture ? texture(u_texture0, v_texcoord) : vec4(1.0);
    vec4 c = u_modulate ? t * v_colour : t;
    if (u_alpha_test && !compare(u_alpha_func, floor(c.a * 255.0 + 0.5), u_alpha_ref)) discard;
    if (u_fog_mode != 0) {
        float d = u_fog_mode == 1 ? (u_fog_use_w ? v_clip_w : v_screen_z)
                                  : (u_fog_mode == 3 ? v_eye_distance : v_eye_z);
        float s = u_fog_range.x;
        float e = u_fog_range.y;
        float f = e == s ? (d < e ? 1.0 : 0.0) : clamp((e - d) / (e - s), 0.0, 1.0);
        c.rgb = mix(u_fog_colour.rgb, c.rgb, f);
    }
    o_colour = c;
}
)";
