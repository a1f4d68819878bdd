/*
 * Holds the GLSL that stands in for the fixed pipeline, and builds, chooses and feeds its
 * programs. Build compiles the mesh sources once for each mix of full or lean and flat or smooth,
 * plus one point sprite program. For a draw, Use picks a mesh program from the inputs and
 * UsePointSprites takes the point one; both upload the common values through SetLeanUniforms and
 * leave their program in use. Use goes on to fog, alpha test and lighting only for the full
 * variant. Matrices are row-major for row vectors throughout, and Build must have succeeded before
 * either call has a program to use.
 */
#include "platform/gpu/gpu_shaders.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

namespace {

// What every vertex program shares: the transform and where the device it stands in for puts a
// transformed position.
const char* const kPlacement = R"(
uniform mat4 u_world_view_proj;
// x, y: the shift from integer pixel centres to OpenGL's half-pixel centres, in NDC units;
// z: 1, or -1 when drawing into a texture target (row 0 at v = 0).
uniform vec3 u_clip_adjust;
// Added to z: the depth of vertices that give x and y only (their z arrives as 0), else 0.
uniform float u_depth;

// The clip position of p = u_world_view_proj * position: pixel centres at integer coordinates,
// texture targets row 0 first, depth 0..1.
vec4 Placed(vec4 p) {
    return vec4(p.x + u_clip_adjust.x * p.w, u_clip_adjust.z * p.y + u_clip_adjust.y * p.w, 2.0 * p.z - p.w, p.w);
}
)";

// Lit skips a positional light beyond its range and otherwise divides by constant + linear *
// distance: with 1 and 0.1, a light 10 units away counts 1 / (1 + 1) = 0.5. The normal is made
// unit length again, so scaling in the world matrix does not change the brightness, and zero
// lengths are caught before they divide. v_screen_z is already divided by w, hence noperspective:
// it has to run linearly across the screen. The sum is clamped after all the lights are added, and
// alpha comes from the vertex unlit.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_texcoord;

uniform mat4 u_world_view;

SHADE_QUALIFIER out vec4 v_colour;
out vec2 v_texcoord;

#ifdef FULL
out float v_eye_z;
out float v_eye_distance;
out float v_clip_w;
noperspective out float v_screen_z;

uniform bool u_lighting;
uniform mat3 u_normal_matrix;
uniform vec3 u_ambient;
// Per light, in eye space: the colour (zero while the light is off); xyz the direction towards
// the light (w 0) or its position (w 1); range, constant and linear attenuation.
uniform vec3 u_light_diffuse[8];
uniform vec4 u_light_vector[8];
uniform vec3 u_light_range[8];

// Per-vertex lighting: the material's ambient is white and its diffuse is the vertex colour.
vec4 Lit(vec3 eye) {
    vec3 n = u_normal_matrix * a_normal;
    float n_length = length(n);
    n = n_length > 0.0 ? n / n_length : vec3(0.0);
    vec3 sum = u_ambient;
    for (int i = 0; i < 8; ++i) {
        vec3 l = u_light_vector[i].xyz;
        float k = 1.0;
        if (u_light_vector[i].w != 0.0) {
            vec3 d = l - eye;
            float distance = length(d);
            vec3 r = u_light_range[i];
            if (distance > r.x) continue;
            float a = r.y + r.z * distance;
            k = a > 0.0 ? 1.0 / a : 1.0;
            l = distance > 0.0 ? d / distance : vec3(0.0);
        }
        sum += u_light_diffuse[i] * a_colour.rgb * (max(dot(n, l), 0.0) * k);
    }
    return vec4(clamp(sum, 0.0, 1.0), a_colour.a);
}
#endif

void main() {
    // Matrices arrive row-major for row vectors; read as column-major they are transposed,
    // so matrix * column vector gives the same product.
    vec4 position = vec4(a_position.xy, a_position.z + u_depth, 1.0);
    vec4 p = u_world_view_proj * position;
    v_colour = a_colour;
    v_texcoord = a_texcoord;
#ifdef FULL
    vec4 e = u_world_view * position;
    if (u_lighting) v_colour = Lit(e.xyz);
    v_eye_z = e.z;
    v_eye_distance = length(e.xyz);
    v_clip_w = p.w;
    v_screen_z = p.z / p.w;
#endif
    gl_Position = Placed(p);
}
)";

// Alpha is rounded to a whole number from 0 to 255 before the test, so that equality with the
// reference is exact: 0.5 becomes floor(128.0) = 128. The fog factor is the share of the pixel's
// own colour that remains: with a range of 100 to 200, a distance of 150 keeps half. Equal start
// and end would divide by zero, so they make a hard step instead. Fog comes after the alpha test
// and leaves alpha as it was.
const char* const kFragmentShader = R"(
SHADE_QUALIFIER in vec4 v_colour;
in vec2 v_texcoord;

uniform sampler2D u_texture0;
uniform bool u_has_texture;
uniform bool u_modulate;

#ifdef FULL
in float v_eye_z;
in float v_eye_distance;
in float v_clip_w;
noperspective in float v_screen_z;

uniform bool u_alpha_test;
uniform int u_alpha_func;
uniform float u_alpha_ref;
// 0 off, 1 per-pixel (screen depth, or w under a perspective projection), 2 vertex (eye z),
// 3 vertex (eye distance).
uniform int u_fog_mode;
uniform bool u_fog_use_w;
uniform vec4 u_fog_colour;
uniform vec2 u_fog_range;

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
#endif

out vec4 o_colour;

void main() {
    vec4 t = u_has_texture ? texture(u_texture0, v_texcoord) : vec4(1.0);
    vec4 c = u_modulate ? t * v_colour : t;
#ifdef FULL
    if (u_alpha_test && !compare(u_alpha_func, floor(c.a * 255.0 + 0.5), u_alpha_ref)) discard;
    if (u_fog_mode != 0) {
        float d = u_fog_mode == 1 ? (u_fog_use_w ? v_clip_w : v_screen_z)
                                  : (u_fog_mode == 3 ? v_eye_distance : v_eye_z);
        float s = u_fog_range.x;
        float e = u_fog_range.y;
        float f = e == s ? (d < e ? 1.0 : 0.0) : clamp((e - d) / (e - s), 0.0, 1.0);
        c.rgb = mix(u_fog_colour.rgb, c.rgb, f);
    }
#endif
    o_colour = c;
}
)";

// A square per vertex: its centre, side and texture rectangle (u0, v0, u1, v1), placed as the lean
// program places a vertex and spread over the side. Points are drawn in a viewport widened by half
// the largest side all round, so that a point whose centre is off the viewport still shows the part
// on it; the scissor keeps the real viewport's edges.
const char* const kPointVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in float a_side;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_texture_rect;

uniform float u_pixels_per_unit;
uniform vec2 u_guard;
uniform float u_tie_shift;

out vec4 v_colour;
flat out vec4 v_texture_rect;
flat out float v_tie_shift;

void main() {
    vec4 p = u_world_view_proj * vec4(a_position, u_depth, 1.0);
    v_colour = a_colour;
    v_texture_rect = a_texture_rect;
    gl_PointSize = a_side * u_pixels_per_unit;
    v_tie_shift = u_tie_shift / gl_PointSize;
    gl_Position = Placed(p);
    gl_Position.xy *= u_guard;
}
)";

// u_coord_flip mirrors an axis when it is 1 and leaves it when it is 0: for a point coordinate of
// 0.25, abs(1 - 0.25) = 0.75 and abs(0 - 0.25) = 0.25. The result then runs across the texture
// rectangle, so 0.75 between u0 = 0.5 and u1 = 1 reads u = 0.875. The tie shift arrives as a
// fraction of the square, the vertex stage having divided it by the point size.
const char* const kPointFragmentShader = R"(
in vec4 v_colour;
flat in vec4 v_texture_rect;
flat in float v_tie_shift;

uniform sampler2D u_texture0;
uniform bool u_has_texture;
uniform bool u_modulate;
uniform vec2 u_coord_flip;

out vec4 o_colour;

void main() {
    vec2 at = abs(u_coord_flip - gl_PointCoord) + v_tie_shift;
    vec4 t = u_has_texture ? texture(u_texture0, mix(v_texture_rect.xy, v_texture_rect.zw, at)) : vec4(1.0);
    o_colour = u_modulate ? t * v_colour : t;
}
)";

// Returns 0 when compilation fails, with the shader already deleted and its log dropped. The full
// and flat switches have no effect on the point sources, which use neither define.
GLuint compile_shader(GLenum kind, bool full, bool flat, bool points) {
    const char* source = kind == GL_VERTEX_SHADER ? (points ? kPointVertexShader : kVertexShader)
                                                  : (points ? kPointFragmentShader : kFragmentShader);
    // The version has to come first, and the defines and the placement code before the source that
    // uses them. Parts that do not apply are empty strings, so the count stays at five.
    const char* parts[] = {"#version 330 core\n",
                           flat ? "#define SHADE_QUALIFIER flat\n" : "#define SHADE_QUALIFIER\n",
                           full ? "#define FULL\n" : "", kind == GL_VERTEX_SHADER ? kPlacement : "", source};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 5, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// out = a x b for row-major 4 x 4 matrices.
void Multiply(float* out, const float* a, const float* b) {
    // With row vectors a is applied first, then b. The output must not overlap either input, since
    // both are still read while it is written.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                             a[4 * r + 3] * b[12 + c];
}

// The matrix that carries normals through the upper 3 x 3 of m (row vectors): the transpose of
// its inverse, laid out so that a column-major upload reads it as the GLSL product needs. A
// singular matrix gives zero normals.
void NormalMatrix(float* out, const float* m) {
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    // Cofactors in row order; the determinant expands along the first row. A scale of (2, 1, 1)
    // gives cofactors 1, 2, 2 on the diagonal and a determinant of 2, so normals are scaled by
    // (0.5, 1, 1).
    const double co[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                          b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
    const double det = a * co[0] + b * co[1] + c * co[2];
    // Zero normals pass through the shader's length check as zero, so such a mesh shows the
    // ambient light alone.
    if (det == 0.0 || !std::isfinite(det)) {
        std::memset(out, 0, 9 * sizeof(float));
        return;
    }
    // The cofactor matrix over the determinant is the inverse's transpose.
    for (int k = 0; k < 9; ++k) out[k] = float(co[k] / det);
}

}  // namespace

// Both stages are compiled before either is checked, so the failure path deletes whichever one
// exists. The program struct is written only once the link has succeeded.
bool GpuFixedPrograms::BuildOne(Program& p, bool full, bool flat, bool points) {
    GLuint vs = compile_shader(GL_VERTEX_SHADER, full, flat, points);
    GLuint fs = compile_shader(GL_FRAGMENT_SHADER, full, flat, points);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        return false;
    }
    p.gl_name = program;
    // A name the program lacks, or that its compiler dropped, gives -1, and GL ignores uploads to
    // -1. That lets one struct and one upload routine serve every variant.
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    p.world_view_proj = at("u_world_view_proj");
    p.world_view = at("u_world_view");
    p.clip_adjust = at("u_clip_adjust");
    p.depth = at("u_depth");
    p.has_texture = at("u_has_texture");
    p.modulate = at("u_modulate");
    p.texture0 = at("u_texture0");
    p.alpha_test = at("u_alpha_test");
    p.alpha_func = at("u_alpha_func");
    p.alpha_ref = at("u_alpha_ref");
    p.fog_mode = at("u_fog_mode");
    p.fog_colour = at("u_fog_colour");
    p.fog_range = at("u_fog_range");
    p.fog_use_w = at("u_fog_use_w");
    p.lighting = at("u_lighting");
    p.normal_matrix = at("u_normal_matrix");
    p.ambient = at("u_ambient");
    p.light_diffuse = at("u_light_diffuse");
    p.light_vector = at("u_light_vector");
    p.light_range = at("u_light_range");
    p.pixels_per_unit = at("u_pixels_per_unit");
    p.coord_flip = at("u_coord_flip");
    p.guard = at("u_guard");
    p.tie_shift = at("u_tie_shift");
    return true;
}

// All or nothing: one failure releases the programs already built. BuildOne overwrites the stored
// names without deleting them, so Release has to come before a second Build.
bool GpuFixedPrograms::Build() {
    for (int full = 0; full < 2; ++full)
        for (int flat = 0; flat < 2; ++flat)
            if (!BuildOne(programs_[full][flat], full != 0, flat != 0, false)) {
                Release();
                return false;
            }
    if (!BuildOne(point_sprites_, false, false, true)) {
        Release();
        return false;
    }
    return true;
}

// Needs the GL context the programs were made in. The structs are reset, so a repeated call
// deletes nothing and Use returns None afterwards.
void GpuFixedPrograms::Release() {
    for (auto& row : programs_)
        for (Program& p : row) {
            if (p.gl_name != 0) glDeleteProgram(p.gl_name);
            p = Program();
        }
    if (point_sprites_.gl_name != 0) glDeleteProgram(point_sprites_.gl_name);
    point_sprites_ = Program();
}

// Whatever is compiled only under FULL has to be tested for here, or the lean program would draw
// without it.
GpuFixedVariant GpuFixedPrograms::VariantFor(const GpuFixedInputs& in) {
    return in.alpha_test || in.fog_mode != 0 || in.lighting ? GpuFixedVariant::Full : GpuFixedVariant::Lean;
}

// The same product that SetLeanUniforms uploads, before the shader's placement step adjusts the
// position.
void GpuFixedPrograms::WorldViewProjection(const GpuFixedInputs& in, float* out) {
    float world_view[16];
    Multiply(world_view, in.world, in.view);
    Multiply(out, world_view, in.projection);
}

// Hands the world-view product back so that Use need not compute it again. The program is made
// current first because the glUniform calls write to the one in use.
void GpuFixedPrograms::SetLeanUniforms(const Program& u, const GpuFixedInputs& in, float* world_view) {
    glUseProgram(u.gl_name);
    float wvp[16];
    Multiply(world_view, in.world, in.view);
    Multiply(wvp, world_view, in.projection);
    // GL_FALSE is deliberate: row-major data read as column-major is the transpose, which the
    // shader's matrix * column vector needs.
    glUniformMatrix4fv(u.world_view_proj, 1, GL_FALSE, wvp);
    glUniform3f(u.clip_adjust, in.clip_adjust[0], in.clip_adjust[1], in.clip_adjust[2]);
    glUniform1f(u.depth, in.depth);
    glUniform1i(u.texture0, 0);
    glUniform1i(u.has_texture, in.has_texture ? 1 : 0);
    glUniform1i(u.modulate, in.modulate ? 1 : 0);
}

// Alpha test, fog, lighting and flat shading in the inputs are not looked at here. A side of 2 at
// 16 pixels per unit makes a 32-pixel point, and the tie shift is divided by that 32 in the
// shader.
bool GpuFixedPrograms::UsePointSprites(const GpuFixedInputs& in, const GpuPointSpriteInputs& points) {
    const Program& u = point_sprites_;
    if (u.gl_name == 0) return false;
    float world_view[16];
    SetLeanUniforms(u, in, world_view);
    glUniform1f(u.pixels_per_unit, points.pixels_per_unit);
    glUniform2f(u.coord_flip, points.coord_flip[0], points.coord_flip[1]);
    glUniform2f(u.guard, points.guard[0], points.guard[1]);
    glUniform1f(u.tie_shift, points.tie_shift);
    return true;
}

// Returns the variant now in use, or None, with no GL state touched, when its program was not
// built.
GpuFixedVariant GpuFixedPrograms::Use(const GpuFixedInputs& in) {
    const GpuFixedVariant variant = VariantFor(in);
    const bool full = variant == GpuFixedVariant::Full;
    const Program& u = programs_[full ? 1 : 0][in.flat ? 1 : 0];
    if (u.gl_name == 0) return GpuFixedVariant::None;
    float world_view[16];
    SetLeanUniforms(u, in, world_view);
    if (!full) return variant;

    glUniformMatrix4fv(u.world_view, 1, GL_FALSE, world_view);
    glUniform1i(u.alpha_test, in.alpha_test ? 1 : 0);
    glUniform1i(u.alpha_func, GLint(in.alpha_func));
    // The shader compares on a scale of 0 to 255, so only the low byte counts: 0x180 is taken as
    // 128.
    glUniform1f(u.alpha_ref, float(in.alpha_ref & 0xFF));
    // Uploaded even when 0, because a program keeps its uniforms between draws and would go on
    // fogging. The values below are read only while the mode is not 0.
    glUniform1i(u.fog_mode, in.fog_mode);
    if (in.fog_mode != 0) {
        // Red is in bits 16 to 23, and the top byte is ignored: 0xFF8000 gives 1.0, 0.502, 0.0.
        const uint32_t fc = in.fog_colour;
        glUniform4f(u.fog_colour, float((fc >> 16) & 0xFF) / 255.0f, float((fc >> 8) & 0xFF) / 255.0f,
                    float(fc & 0xFF) / 255.0f, 1.0f);
        glUniform2f(u.fog_range, in.fog_start, in.fog_end);
        // Element 11 is what z adds to w. Where it is 0, w does not vary with depth and could not
        // serve as a fog distance, so the shader takes screen depth.
        glUniform1i(u.fog_use_w, in.projection[11] != 0.0f ? 1 : 0);
    }
    glUniform1i(u.lighting, in.lighting ? 1 : 0);
    if (!in.lighting) return variant;

    float normal[9];
    // Taken from world-view rather than world alone, since the light vectors below are in eye
    // space too.
    NormalMatrix(normal, world_view);
    glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, normal);
    const uint32_t a = in.ambient;
    glUniform3f(u.ambient, float((a >> 16) & 0xFF) / 255.0f, float((a >> 8) & 0xFF) / 255.0f,
                float(a & 0xFF) / 255.0f);
    // Lights are given in world space; the shader works in eye space, as the device it stands in for.
    float diffuse[3 * kGpuLights], vector[4 * kGpuLights], range[3 * kGpuLights];
    const float* v = in.view;
    // The shader's light arrays and its loop are written with a literal 8, so a change to
    // kGpuLights has to be made there as well.
    for (int i = 0; i < kGpuLights; ++i) {
        const GpuLight& light = in.lights[i];
        const float on = in.light_enabled[i] ? 1.0f : 0.0f;
        // A disabled light is sent as black and adds nothing, which spares the shader a separate
        // flag.
        for (int k = 0; k < 3; ++k) diffuse[3 * i + k] = light.diffuse[k] * on;
        const float x = light.vector[0], y = light.vector[1], z = light.vector[2];
        float* out = &vector[4 * i];
        // A position takes the view's translation as well: (1, 2, 3) under a view that only moves
        // z by 10 becomes (1, 2, 13). The w of 1 tells the shader to apply range and attenuation.
        if (light.type == 1) {
            out[0] = x * v[0] + y * v[4] + z * v[8] + v[12];
            out[1] = x * v[1] + y * v[5] + z * v[9] + v[13];
            out[2] = x * v[2] + y * v[6] + z * v[10] + v[14];
            out[3] = 1.0f;
        } else {
            // Towards the light: against the direction it shines.
            float dx = -(x * v[0] + y * v[4] + z * v[8]);
            float dy = -(x * v[1] + y * v[5] + z * v[9]);
            float dz = -(x * v[2] + y * v[6] + z * v[10]);
            const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            // A zero direction stays zero and lights nothing. Under an identity view, (0, -2, 0)
            // becomes (0, 1, 0).
            if (length > 0.0f) dx /= length, dy /= length, dz /= length;
            out[0] = dx, out[1] = dy, out[2] = dz, out[3] = 0.0f;
        }
        // Packed in the order Lit reads as r.x, r.y and r.z; for directional lights the shader
        // skips these.
        range[3 * i] = light.range;
        range[3 * i + 1] = light.attenuation0;
        range[3 * i + 2] = light.attenuation1;
    }
    glUniform3fv(u.light_diffuse, kGpuLights, diffuse);
    glUniform4fv(u.light_vector, kGpuLights, vector);
    glUniform3fv(u.light_range, kGpuLights, range);
    return variant;
}
