/*
 * Keeps the view, projection and world matrices in shared graphics state and passes changes to the
 * device. Projection, world and stack calls build or fetch a matrix and hand it to
 * set_transform_matrix, which draws the open batch, stores the matrix, rebuilds both products and
 * updates what depends on them. Vectors are rows, so in a product the left matrix acts first.
 * Without a display device that setter stores nothing, so a device must exist before matrices are
 * set.
 */
#include "engine/graphics/transforms.h"

#include "engine/graphics/light_table.h"
#include "engine/graphics/shader_selection.h"

#include <cmath>
#include <cstring>

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"

namespace {

// Slightly below pi/180, from the ninth significant digit on, so an exact constant could shift
// results by a rounding step. 90 degrees gives about 1.5707963.
constexpr double kProjectionDegToRad = 0.01745329238474369;

void store_world(const float* m) {
    set_transform_matrix(kSlotWorld, m);
    mark_view_bounds_dirty();
}

// The new matrix goes on the right, so it acts after the transform already in place. Scaling by 2
// and then adding a translation of 10 sends x = 3 to 16; the opposite order gives 26.
void add_to_world(const float* m) {
    float product[16];
    matrix_multiply_4x4(product, g_graphics.transforms.slots[kSlotWorld], m);
    store_world(product);
}

void build_translation(float* m, float x, float y, float z) {
    matrix_set_identity(m);
    m[12] = x, m[13] = y, m[14] = z;
}

void build_scaling(float* m, float x, float y, float z) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = x, m[5] = y, m[10] = z, m[15] = 1.0f;
}

// The angle is negated for the axis form only; the x, y and z rotations hand theirs on unchanged.
void build_axis(float* m, float x, float y, float z, float angle) {
    Vec3 axis{x, y, z};
    matrix_build_rotation_axis(m, axis, -angle);
}

void set_view(const Vec3& from, const Vec3& to, const Vec3& up) {
    float view[16];
    matrix_build_lookat_direct(view, from, to, up);
    set_transform_matrix(kSlotView, view);
    mark_view_bounds_dirty();
}

// The range and the orthographic flag are recorded before the matrix is set, because the setter
// applies the fog range as part of a projection change.
void set_projection(const float* projection, float znear, float zfar, bool orthographic) {
    g_graphics.transforms.three_d.depth_near = znear;
    g_graphics.transforms.three_d.depth_far = zfar;
    g_graphics.transforms.three_d.orthographic = orthographic;
    set_transform_matrix(kSlotProjection, projection);
    mark_view_bounds_dirty();
}

}  // namespace

void get_transform_matrix(int slot, float* out) {
    std::memcpy(out, g_graphics.transforms.slots[slot], 16 * sizeof(float));
}

// Accepts only view, projection and world: the two product slots are derived here, and the device
// table below has three entries.
void set_transform_matrix(int slot, const float* m) {
    if (!display_device_exists()) return;
    // Vertices already batched were meant for the old matrices, so they are drawn before anything
    // is overwritten.
    GraphicsFlush();
    float* stored = g_graphics.transforms.slots[slot];
    std::memcpy(stored, m, 16 * sizeof(float));
    // Clip space is 2 units wide, so 1 / width is half a pixel. A 640x480 viewport moves x by
    // -0.0015625 and y by about +0.0020833. The stored matrix includes the shift, so reading it
    // back and setting it again would shift twice.
    if (slot == kSlotProjection && g_graphics.transforms.three_d.half_pixel_correction) {
        g_graphics.draw_flags.primitive_offset[0] = 1.0f;
        g_graphics.draw_flags.primitive_offset[1] = 1.0f;
        const ViewportRect& vp = g_graphics.display_device.viewport;
        stored[12] = float(double(m[12]) - 1.0 / double(vp.w));
        stored[13] = float(double(m[13]) + 1.0 / double(vp.h));
    }
    // World-view must be rebuilt first, as the second product reads it. Both come before the
    // shader upload at the end.
    matrix_multiply_4x4(g_graphics.transforms.slots[kSlotWorldView], g_graphics.transforms.slots[kSlotWorld],
                        g_graphics.transforms.slots[kSlotView]);
    matrix_multiply_4x4(g_graphics.transforms.slots[kSlotWorldViewProjection],
                        g_graphics.transforms.slots[kSlotWorldView],
                        g_graphics.transforms.slots[kSlotProjection]);
    static const GpuTransform kDeviceSlot[3] = {GpuTransform::View, GpuTransform::Projection,
                                                GpuTransform::World};
    g_gpu_device.SetTransform(kDeviceSlot[slot], stored);
    if (slot == kSlotProjection) fog_range_apply();
    if (slot == kSlotView) GR_Light_Refresh();
    Shader_UploadMatrices();
}

// Perspective and hidden-surface state change only when the mode does; a repeated call with the
// same value costs nothing. The flush keeps earlier vertices under the old mode.
bool d3d_start_direct(bool on) {
    if (on != g_graphics.transforms.three_d.mode_3d) {
        GraphicsFlush();
        g_graphics.transforms.three_d.mode_3d = on;
        d3d_set_perspective_direct(on);
        d3d_set_hidden_direct(on);
    }
    return true;
}

// Depth counts only in 3-D or layer mode, clamped to -16000..16000: 20000 becomes 16000. Otherwise
// each call resets it to 0.
void d3d_set_depth_direct(float depth) {
    if (g_graphics.transforms.three_d.mode_3d || g_graphics.transforms.three_d.layer_mode)
        g_graphics.transforms.three_d.depth = depth < -16000.0f  ? -16000.0f
                                              : depth > 16000.0f ? 16000.0f
                                                                 : depth;
    else
        g_graphics.transforms.three_d.depth = 0.0f;
}

// Changes the view alone; the projection matrix, its recorded range and the culling flag stay as
// they were.
void d3d_set_projection_direct(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto,
                               float xup, float yup, float zup) {
    set_view({xfrom, yfrom, zfrom}, {xto, yto, zto}, {xup, yup, zup});
}

void d3d_set_projection_ext_direct(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto,
                                   float xup, float yup, float zup, float angle, float aspect, float znear,
                                   float zfar) {
    set_view({xfrom, yfrom, zfrom}, {xto, yto, zto}, {xup, yup, zup});
    float projection[16];
    matrix_build_projection_perspective_fov_direct(projection, float(angle * kProjectionDegToRad), aspect,
                                                   znear, zfar);
    set_projection(projection, znear, zfar, false);
    g_graphics.transforms.three_d.culling_off = false;
}

namespace {

// The eye sits straight in front of the rectangle's centre and the angle turns only the up vector:
// 0 degrees gives (0, 1, 0), 90 gives about (-1, 0, 0).
void centred_view(float x, float y, float w, float h, float angle, float eye_z) {
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float a = float(-angle * kProjectionDegToRad);
    set_view({cx, cy, eye_z}, {cx, cy, 0.0f}, {std::sin(a), std::cos(a), 0.0f});
}

}  // namespace

void d3d_set_projection_ortho_direct(float x, float y, float w, float h, float angle) {
    // With the eye at z = -16000 and a range of 1 to 32000, the view covers z from -15999 to
    // 16000.
    centred_view(x, y, w, h, angle, -16000.0f);
    float projection[16];
    matrix_build_projection_ortho_direct(projection, w, -h, 1.0f, 32000.0f);
    set_projection(projection, 1.0f, 32000.0f, true);
    g_graphics.transforms.three_d.culling_off = true;
}

void d3d_set_projection_perspective_direct(float x, float y, float w, float h, float angle) {
    // The eye stands w away and the near window is 1 by h / w at distance 1, so the plane z = 0
    // shows exactly w by h. For 640x480 the window is 1 by 0.75, which grows to 640 by 480 at
    // distance 640.
    centred_view(x, y, w, h, angle, -w);
    float projection[16];
    matrix_build_projection_perspective_direct(projection, w / w, h / w, 1.0f, 32000.0f);
    set_projection(projection, 1.0f, 32000.0f, false);
    g_graphics.transforms.three_d.culling_off = false;
}

void d3d_transform_set_identity_direct() {
    float m[16];
    matrix_set_identity(m);
    store_world(m);
}

void d3d_transform_set_translation_direct(float x, float y, float z) {
    float m[16];
    build_translation(m, x, y, z);
    store_world(m);
}

void d3d_transform_set_scaling_direct(float x, float y, float z) {
    float m[16];
    build_scaling(m, x, y, z);
    store_world(m);
}

void d3d_transform_set_rotation_x_direct(float angle) {
    float m[16];
    matrix_build_rotation_x(m, angle);
    store_world(m);
}

void d3d_transform_set_rotation_y_direct(float angle) {
    float m[16];
    matrix_build_rotation_y(m, angle);
    store_world(m);
}

void d3d_transform_set_rotation_z_direct(float angle) {
    float m[16];
    matrix_build_rotation_z(m, angle);
    store_world(m);
}

void d3d_transform_set_rotation_axis_direct(float x, float y, float z, float angle) {
    float m[16];
    build_axis(m, x, y, z, angle);
    store_world(m);
}

void d3d_transform_add_translation_direct(float x, float y, float z) {
    float m[16];
    build_translation(m, x, y, z);
    add_to_world(m);
}

void d3d_transform_add_scaling_direct(float x, float y, float z) {
    float m[16];
    build_scaling(m, x, y, z);
    add_to_world(m);
}

void d3d_transform_add_rotation_x_direct(float angle) {
    float m[16];
    matrix_build_rotation_x(m, angle);
    add_to_world(m);
}

void d3d_transform_add_rotation_y_direct(float angle) {
    float m[16];
    matrix_build_rotation_y(m, angle);
    add_to_world(m);
}

void d3d_transform_add_rotation_z_direct(float angle) {
    float m[16];
    matrix_build_rotation_z(m, angle);
    add_to_world(m);
}

void d3d_transform_add_rotation_axis_direct(float x, float y, float z, float angle) {
    float m[16];
    build_axis(m, x, y, z, angle);
    add_to_world(m);
}

void d3d_transform_vertex_direct(float& x, float& y, float& z) {
    const float* m = g_graphics.transforms.slots[kSlotWorld];
    // The inputs are references that get overwritten, so the originals are kept for the later
    // rows. The fourth column is ignored: there is no divide by w.
    const float ix = x, iy = y, iz = z;
    x = ix * m[0] + iy * m[4] + iz * m[8] + m[12];
    y = ix * m[1] + iy * m[5] + iz * m[9] + m[13];
    z = ix * m[2] + iy * m[6] + iz * m[10] + m[14];
}

bool d3d_transform_stack_clear_direct() {
    g_graphics.transforms.world_stack_top = -1;
    return true;
}

bool d3d_transform_stack_empty_direct() {
    return g_graphics.transforms.world_stack_top < 0;
}

// The top index is -1 when empty, so the last usable index is kWorldStackSize - 1. A full stack is
// left unchanged and gives false.
bool d3d_transform_stack_push_direct() {
    if (g_graphics.transforms.world_stack_top >= kWorldStackSize - 1) return false;
    ++g_graphics.transforms.world_stack_top;
    std::memcpy(g_graphics.transforms.world_stack[g_graphics.transforms.world_stack_top],
                g_graphics.transforms.slots[kSlotWorld], 16 * sizeof(float));
    return true;
}

// Loads the saved matrix before dropping the entry; discard drops it without touching the world
// matrix.
bool d3d_transform_stack_pop_direct() {
    if (g_graphics.transforms.world_stack_top < 0) return false;
    set_transform_matrix(kSlotWorld,
                         g_graphics.transforms.world_stack[g_graphics.transforms.world_stack_top]);
    mark_view_bounds_dirty();
    --g_graphics.transforms.world_stack_top;
    return true;
}

bool d3d_transform_stack_top_direct() {
    if (g_graphics.transforms.world_stack_top < 0) return false;
    set_transform_matrix(kSlotWorld,
                         g_graphics.transforms.world_stack[g_graphics.transforms.world_stack_top]);
    return true;
}

bool d3d_transform_stack_discard_direct() {
    if (g_graphics.transforms.world_stack_top < 0) return false;
    --g_graphics.transforms.world_stack_top;
    return true;
}

int fog_capability() {
    const GpuCaps& caps = g_gpu_device.Caps();
    if (caps.table_fog) return 1;
    if (caps.vertex_fog) return 2;
    return 0;
}

void graphics_frame_init() {
    g_graphics.display_device.scene_depth = 0;
}

void device_release() {
    g_gpu_device.Release();
    g_graphics.display_device.device_created = false;
    g_game_window.saved_windowed_w = -1;
    g_game_window.saved_windowed_h = -1;
}

// Switches the correction off for this one call and puts the previous setting back, so a matrix
// read from the slot keeps its single shift.
void set_transform_matrix_uncorrected(int slot, const float* m) {
    const bool correction = g_graphics.transforms.three_d.half_pixel_correction;
    g_graphics.transforms.three_d.half_pixel_correction = false;
    set_transform_matrix(slot, m);
    g_graphics.transforms.three_d.half_pixel_correction = correction;
}

// Points into live state: the contents change with the next set, so use get_transform_matrix to
// keep a copy.
const float* transform_matrix(int slot) {
    return g_graphics.transforms.slots[slot];
}

bool transforms_mode_3d() {
    return g_graphics.transforms.three_d.mode_3d;
}

// d3d_start_direct compares against this flag, so a later call with the same value does nothing.
void transforms_set_mode_3d(bool on) {
    g_graphics.transforms.three_d.mode_3d = on;
}

bool transforms_layer_mode() {
    return g_graphics.transforms.three_d.layer_mode;
}

float transforms_depth() {
    return g_graphics.transforms.three_d.depth;
}

bool transforms_culling_off() {
    return g_graphics.transforms.three_d.culling_off;
}

void transforms_set_culling_off(bool off) {
    g_graphics.transforms.three_d.culling_off = off;
}
