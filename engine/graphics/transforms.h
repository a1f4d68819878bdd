#pragma once
// Transform state: the five matrix slots, the one setter through which view, projection and
// world reach the device, 3-D mode with the drawing depth, projections, the world transform
// and its stack, and the culling-off flag.

enum TransformSlot : int {
    kSlotView = 0,
    kSlotProjection = 1,
    kSlotWorld = 2,
    kSlotWorldView = 3,
    kSlotWorldViewProjection = 4,
};

struct ThreeDState {
    bool mode_3d = false;
    float depth = 0.0f;
    float depth_near = 1.0f;
    float depth_far = 32000.0f;
    bool orthographic = true;
    bool half_pixel_correction = true;
    bool culling_off = false;
    bool layer_mode = false;  // the game data's layer room model; off for this game
};

void get_transform_matrix(int slot, float* out);
void set_transform_matrix(int slot, const float* m);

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
