#pragma once
// Transform state: the five matrix slots, the one setter through which view, projection and
// world reach the device, 3-D mode with the drawing depth, projections, the world transform
// and its stack, and the culling-off flag.

#include "engine/graphics/draw_state_types.h"

enum TransformSlot : int {
    kSlotView = 0,
    kSlotProjection = 1,
    kSlotWorld = 2,
    kSlotWorldView = 3,
    kSlotWorldViewProjection = 4,
};

void get_transform_matrix(int slot, float* out);
void set_transform_matrix(int slot, const float* m);
// Sets the slot as given, without the half-pixel correction (for a matrix saved with it).
void set_transform_matrix_uncorrected(int slot, const float* m);
// The slot's matrix, read in place.
const float* transform_matrix(int slot);
bool transforms_mode_3d();
// Sets the 3-D flag alone, with none of d3d_start's state changes.
void transforms_set_mode_3d(bool on);
bool transforms_layer_mode();
// The depth flat drawing is placed at.
float transforms_depth();
bool transforms_culling_off();
void transforms_set_culling_off(bool off);

bool d3d_start_direct(bool on);
void d3d_set_depth_direct(float depth);

void d3d_set_projection_direct(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto,
                               float xup, float yup, float zup);
void d3d_set_projection_ext_direct(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto,
                                   float xup, float yup, float zup, float angle, float aspect, float znear,
                                   float zfar);
void d3d_set_projection_ortho_direct(float x, float y, float w, float h, float angle);
void d3d_set_projection_perspective_direct(float x, float y, float w, float h, float angle);

void d3d_transform_set_identity_direct();
void d3d_transform_set_translation_direct(float x, float y, float z);
void d3d_transform_set_scaling_direct(float x, float y, float z);
void d3d_transform_set_rotation_x_direct(float angle);
void d3d_transform_set_rotation_y_direct(float angle);
void d3d_transform_set_rotation_z_direct(float angle);
void d3d_transform_set_rotation_axis_direct(float x, float y, float z, float angle);
void d3d_transform_add_translation_direct(float x, float y, float z);
void d3d_transform_add_scaling_direct(float x, float y, float z);
void d3d_transform_add_rotation_x_direct(float angle);
void d3d_transform_add_rotation_y_direct(float angle);
void d3d_transform_add_rotation_z_direct(float angle);
void d3d_transform_add_rotation_axis_direct(float x, float y, float z, float angle);
void d3d_transform_vertex_direct(float& x, float& y, float& z);

bool d3d_transform_stack_clear_direct();
bool d3d_transform_stack_empty_direct();
bool d3d_transform_stack_push_direct();
bool d3d_transform_stack_pop_direct();
bool d3d_transform_stack_top_direct();
bool d3d_transform_stack_discard_direct();

// 1 per-pixel fog, 2 vertex fog only, 0 none.
int fog_capability();
void graphics_frame_init();
void device_release();
