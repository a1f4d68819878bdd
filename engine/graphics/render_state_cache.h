#pragma once
// The render-state cache: every fixed-function state drawing changes goes through here. A state
// is sent to the device only when it differs from what the device has; the vertex batch flushes
// while anything is dirty. Also the GPU state stack and the small draw-state setters.

#include <cstdint>

#include "engine/graphics/draw_state_types.h"

// Engine render-state indices.
enum RenderStateIndex : int {
    kRsDepthTest = 1,
    kRsFillMode = 2,
    kRsShadeMode = 3,
    kRsDepthWrite = 4,
    kRsAlphaTest = 5,
    kRsSrcBlend = 6,
    kRsDestBlend = 7,
    kRsCullMode = 8,
    kRsDepthFunc = 9,
    kRsAlphaRef = 10,
    kRsAlphaFunc = 11,
    kRsAlphaBlend = 12,
    kRsFog = 13,
    kRsFogColour = 15,
    kRsFogTableMode = 16,
    kRsFogStart = 17,
    kRsFogEnd = 18,
    kRsRangeFog = 20,
    kRsLighting = 21,
    kRsFogVertexMode = 23,
    kRsColourWriteMask = 24,
    kRsStencilTest = 25,
    kRsStencilFail = 26,
    kRsStencilDepthFail = 27,
    kRsStencilPass = 28,
    kRsStencilFunc = 29,
    kRsStencilRef = 30,
    kRsStencilReadMask = 31,
    kRsStencilWriteMask = 32,
    kRsAlphaSrcBlend = 34,
    kRsAlphaDestBlend = 35,
};

// Engine sampler-state indices within a stage.
enum SamplerStateIndex : int {
    kSsMagFilter = 0,
    kSsMinFilter = 1,
    kSsRepeatOffU = 2,
    kSsRepeatOffV = 3,
};

class RenderStateCache {
public:
    static void set_render_state(int index, uint32_t value);
    static void set_sampler_state(int stage, int state, uint32_t value);
    static uint32_t get_render_state(int index);
    static uint32_t get_sampler_state(int stage, int state);
    static void push_state();
    static void pop_state();
    static void apply();
    static void apply_all();
    static void reset();
    static uint64_t combined_dirty_mask();
    static int stack_count();
};

void render_state_to_device(int index, uint32_t value);
void sampler_state_to_device(int stage, int state, uint32_t value);

void blend_mode_set_factors(uint32_t source, uint32_t destination);
void blend_mode_set_preset(int mode);
void draw_set_colour_write_enable_direct(bool red, bool green, bool blue, bool alpha);
void draw_set_alpha_test_direct(bool on);
bool draw_get_alpha_test_direct();
void draw_set_alpha_test_ref_value_direct(uint32_t value);
uint32_t draw_get_alpha_test_ref_value_direct();
void texture_set_interpolation_direct(bool on);
void texture_set_interpolation_ext_direct(int stage, bool on);
void texture_set_repeat_direct(bool on);
void texture_set_repeat_ext_direct(int stage, bool on);
bool texture_get_interpolation_flag();
bool texture_get_repeat_flag();
void texture_set_blending_direct(bool on);
void d3d_set_zwriteenable_direct(bool on);
void d3d_set_hidden_direct(bool on);
void d3d_set_culling_direct(bool on);
void d3d_set_shading_direct(bool on);
void d3d_set_lighting_direct(bool on);
void d3d_set_perspective_direct(bool on);
// colour is a script colour; start and end arrive as 16-bit integers.
void d3d_set_fog_direct(bool on, int colour, int16_t start, int16_t end);
void fog_range_apply();
void render_state_defaults_apply();
const DrawStateSettings& draw_state_settings();
