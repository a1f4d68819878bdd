#pragma once
// The drawing device's state: the device and its viewport, the start options, the frame-rate
// statistics and the depth of the render-target stack.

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

struct StartOptions {
    bool software_vertices = false;  // -software
    bool manual_clears = false;      // -intel, or an adapter that needs them
    bool vanilla_gfx = false;        // -vanillaGFX: no adapter check
    bool alternate_sync = false;     // -manualvsync, AlternateSyncMethod
    bool show_cursor_option = true;  // OPTN show-cursor
};

struct FrameRateStats {
    int64_t frames;
    int32_t minimum, maximum, average;
    int32_t last;  // the integral rate of the latest frame
    int32_t statistics[11];
};

constexpr int kRenderTargetStackDepth = 8;
