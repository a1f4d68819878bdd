#pragma once
// The drawing device of the game window: creation, resets, frame begin and end with present,
// the full-window viewport and the 2-D view area, and small device queries.

#include <cstdint>

struct AdapterRecord;

struct ViewportRect {
    int x = -1, y = -1, w = -1, h = -1;
};

struct DisplayDevice {
    bool device_created = false;
    AdapterRecord* adapters = nullptr;
    int adapter_count = 0;
    int back_buffer_w = 0, back_buffer_h = 0;
    bool vsync = false;
    bool alternate_sync = false;
    int multisample_type = 0;
    uint32_t supported_antialiasing = 0;
    int render_target_slots = 1;
    bool interpolation = false;
    bool keep_aspect = false;
    int scene_depth = 0;
    int64_t last_wait_end = -1, previous_wait_end = -1, sync_accumulator = 0;
    int64_t present_time = 0;
    ViewportRect viewport;
    float view_x = 0, view_y = 0, view_w = 0, view_h = 0, view_angle = 0;
    int view_left = 0, view_top = 0, view_right = 0, view_bottom = 0;
    int bounds_min_x = 0, bounds_min_y = 0, bounds_max_x = 0, bounds_max_y = 0;
    bool bounds_dirty = true;
};

bool display_device_exists();

bool GR_D3D_Init(int width, int height, uint32_t info_flags);
bool device_create(int width, int height, uint32_t info_flags);
bool device_reset();
bool display_reset_device();
bool Start_Frame();
bool End_Frame(bool present);
void display_set_antialias_level(int level);
void display_set_vsync_flag(bool on);
void display_leave_fullscreen_for_dialog();
void set_viewport(int x, int y, int w, int h);
void set_view_area(float x, float y, float w, float h, float angle);
void build_view_rotation(float x, float y, float w, float h, float angle);
void mark_view_bounds_dirty();
void view_bounds_update();
void graphics_shutdown();
void graphics_platform_init_hook();
// At shut-down: the frame-rate summary on the debug console.
void print_fps_summary();
bool shaders_are_supported_direct();
// The back-buffer pixel at (x, y) as 0xAABBGGRR; 0 when it cannot be read.
uint32_t draw_getpixel_ext_direct(int x, int y);
