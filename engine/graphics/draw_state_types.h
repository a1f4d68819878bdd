#pragma once
// The drawing state the device is set from: the counts of render and sampler states, the draw-state
// settings, the light table, the 3-D state and the depth of the matrix stack.

#include <cstdint>

constexpr int kRenderStateCount = 36;
constexpr int kSamplerStages = 8;
constexpr int kSamplerStatesPerStage = 10;
constexpr int kSamplerStateCount = kSamplerStages * kSamplerStatesPerStage;
constexpr int kGpuStateStackSize = 32;

// Draw-state settings kept beside the cache.
struct DrawStateSettings {
    bool interpolation[kSamplerStages];
    bool repeat[kSamplerStages];
    bool depth_test_request;
    bool perspective;
    bool fog_enabled;
    uint32_t fog_colour;  // ARGB
    float fog_start;
    float fog_end;
};

struct LightRecord {
    float position_range[4];  // point light: x, y, z, range
    float direction[4];       // directional light: -nx, -ny, -nz, 1
    float colour[4];
    uint8_t enabled;
    int32_t type;  // 0 directional, 1 point
};

struct LightTable {
    LightRecord lights[8];
    int32_t ambient;  // engine colour 0xBBGGRR
    uint8_t lighting;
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

constexpr int kMatrixStackSize = 51;
