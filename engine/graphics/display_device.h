#pragma once
// The drawing device of the game window: creation, resets, frame begin and end with present,
// the full-window viewport and the 2-D view area, and small device queries.

#include <cstdint>

#include "engine/graphics/device_types.h"

struct AdapterRecord;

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
// The view area's rectangle and its rotated bounds, without touching the matrices.
void set_view_area_bounds(float x, float y, float w, float h, float angle);
void view_area_get(float* x, float* y, float* w, float* h);
// The rectangle the view bounds are made from (marked for an update when set).
void view_rect_set(int left, int top, int right, int bottom);
void view_rect_get(int* left, int* top, int* right, int* bottom);
// Whether a circle of radius m about (x, y) reaches the view bounds (as last updated).
bool view_bounds_reach(double x, double y, double m);
void view_bounds_get(int* min_x, int* min_y, int* max_x, int* max_y);
// Brings the view bounds up to date, then whether a draw of a circle of radius m about (x, y) is
// culled: culling is on, 3-D mode is off unless in_3d_too, and the circle misses the bounds.
bool view_culls_circle(double x, double y, double m, bool in_3d_too);

int display_back_buffer_width();
int display_back_buffer_height();
// Microseconds the latest present took.
int64_t display_present_time();
bool display_interpolation();
bool display_keep_aspect();
// Bit n set: n-sample antialiasing is supported.
uint32_t display_supported_antialiasing();
void display_set_supported_antialiasing(uint32_t mask);
const ViewportRect& display_viewport();
// The adapters found at start-up; the entry is null past the count.
int display_adapter_count();
const AdapterRecord* display_adapter(int index);
void graphics_shutdown();
void graphics_platform_init_hook();
// At shut-down: the frame-rate summary on the debug console.
void print_fps_summary();
bool shaders_are_supported_direct();
// The back-buffer pixel at (x, y) as 0xAABBGGRR; 0 when it cannot be read.
uint32_t draw_getpixel_ext_direct(int x, int y);
