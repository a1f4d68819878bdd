/*
 * Keeps two copies of the render and sampler states, the values asked for (pending) and the values
 * last sent (applied), with one dirty bit per state where they differ. Setters change pending
 * values and dirty bits; apply walks the bits, translates each engine value for the device and
 * copies pending to applied. The free setters below turn script-level switches into cache writes,
 * and some also record the request in g_graphics.draw_state so it can be sent again later. After a
 * reset, render_state_defaults_apply rebuilds the states from those recorded requests and ends by
 * forcing a full send.
 */
#include "engine/graphics/render_state_cache.h"

#include <cstring>

#include "engine/code/consoles.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {

// The cache holds every value as 32 raw bits, so float states appear as their IEEE bit patterns:
// 0x3f800000 is 1.0f and 0x41800000 is 16.0f.
constexpr uint32_t kFloatOne = 0x3f800000;
constexpr uint32_t kFloatSixteen = 0x41800000;

// Indexed by RenderStateIndex, in engine values that still go through Translate. For example entry
// 18 (kRsFogEnd) is 1.0f, entry 24 (kRsColourWriteMask) is 15 for all four channels, and entries 6
// and 7 hold 5 and 6, the pair blend_mode_set_preset uses by default.
constexpr uint32_t kRenderDefaults[kRenderStateCount] = {
    0,         0, 3, 2, 1, 0, 5,  6, 0, 4, 0, 5, 1, 0,          0,          0, 1, 0,
    kFloatOne, 0, 0, 0, 0, 3, 15, 0, 1, 1, 1, 8, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 5, 6};
// One stage's worth, copied to each stage by reset. Only the first four entries have a case in
// sampler_state_to_device; the rest are cached values.
constexpr uint32_t kSamplerDefaults[kSamplerStatesPerStage] = {1, 1, 0, 0, 1, 0, kFloatSixteen, 0, 16, 2};

// Pairs a device state with the conversion its engine value needs; kNone marks an index that has
// no device state and is never sent.
struct DeviceState {
    GpuRenderState state;
    enum Kind { kAsIs, kFill, kShade, kBlend, kCull, kCompare, kFogMode, kMask15, kStencilOp, kNone } kind;
};

// The position of a row is the engine index, so the kNone rows at 0, 14, 19 and 22 are needed as
// placeholders: without row 14, kRsFogColour (15) would land on FogTableMode. A new state must be
// added here, in the enum and in kRenderDefaults at the same position.
constexpr DeviceState kDeviceStates[kRenderStateCount] = {
    {GpuRenderState::Count, DeviceState::kNone},
    {GpuRenderState::ZEnable, DeviceState::kAsIs},
    {GpuRenderState::FillMode, DeviceState::kFill},
    {GpuRenderState::ShadeMode, DeviceState::kShade},
    {GpuRenderState::ZWriteEnable, DeviceState::kAsIs},
    {GpuRenderState::AlphaTestEnable, DeviceState::kAsIs},
    {GpuRenderState::SrcBlend, DeviceState::kBlend},
    {GpuRenderState::DestBlend, DeviceState::kBlend},
    {GpuRenderState::CullMode, DeviceState::kCull},
    {GpuRenderState::ZFunc, DeviceState::kCompare},
    {GpuRenderState::AlphaRef, DeviceState::kAsIs},
    {GpuRenderState::AlphaFunc, DeviceState::kCompare},
    {GpuRenderState::AlphaBlendEnable, DeviceState::kAsIs},
    {GpuRenderState::FogEnable, DeviceState::kAsIs},
    {GpuRenderState::Count, DeviceState::kNone},
    {GpuRenderState::FogColor, DeviceState::kAsIs},
    {GpuRenderState::FogTableMode, DeviceState::kFogMode},
    {GpuRenderState::FogStart, DeviceState::kAsIs},
    {GpuRenderState::FogEnd, DeviceState::kAsIs},
    {GpuRenderState::Count, DeviceState::kNone},
    {GpuRenderState::RangeFogEnable, DeviceState::kAsIs},
    {GpuRenderState::Lighting, DeviceState::kAsIs},
    {GpuRenderState::Count, DeviceState::kNone},
    {GpuRenderState::FogVertexMode, DeviceState::kFogMode},
    {GpuRenderState::ColorWriteEnable, DeviceState::kMask15},
    {GpuRenderState::StencilEnable, DeviceState::kAsIs},
    {GpuRenderState::StencilFail, DeviceState::kStencilOp},
    {GpuRenderState::StencilZFail, DeviceState::kStencilOp},
    {GpuRenderState::StencilPass, DeviceState::kStencilOp},
    {GpuRenderState::StencilFunc, DeviceState::kCompare},
    {GpuRenderState::StencilRef, DeviceState::kAsIs},
    {GpuRenderState::StencilMask, DeviceState::kAsIs},
    {GpuRenderState::StencilWriteMask, DeviceState::kAsIs},
    {GpuRenderState::SeparateAlphaBlendEnable, DeviceState::kAsIs},
    {GpuRenderState::SrcBlendAlpha, DeviceState::kBlend},
    {GpuRenderState::DestBlendAlpha, DeviceState::kBlend},
};

// Maps an engine value to the device value. Each enumerated kind replaces a value outside its
// range with a fixed fallback, so the device gets a value from the expected range whatever was put
// in the cache.
uint32_t Translate(DeviceState::Kind kind, uint32_t v) {
    switch (kind) {
        case DeviceState::kFill:
            return v == 1 || v == 2 ? v : 3;
        case DeviceState::kShade:
            return v == 1 ? 1 : 2;
        case DeviceState::kBlend:
            return v >= 2 && v <= 17 ? v : 1;
        case DeviceState::kCull:
            // Engine values 0, 1, 2 become 1, 2, 3, and anything above 2 becomes 1, the same as 0.
            return v == 1 ? 2 : v == 2 ? 3 : 1;
        case DeviceState::kCompare:
            // 1 to 7 pass through; 0 and everything from 8 up become 8.
            return v >= 1 && v <= 7 ? v : 8;
        case DeviceState::kFogMode:
            return v <= 2 ? v : 3;
        case DeviceState::kMask15:
            return v & 15;
        case DeviceState::kStencilOp:
            return v >= 2 && v <= 8 ? v : 1;
        default:
            return v;
    }
}

// Bit n of the result can come from render state n or from sampler index n, so the combined mask
// tells only whether something is dirty, not what. It must be refreshed after either mask changes.
void recompute_combined() {
    g_graphics.render_cache.combined_dirty =
        g_graphics.render_cache.render_dirty | g_graphics.render_cache.sampler_dirty;
}

}  // namespace

// Sends one state straight to the device without touching the cache's bookkeeping; apply is what
// records the value as applied. Indices out of range or without a device state are ignored.
void render_state_to_device(int index, uint32_t value) {
    if (index < 0 || index >= kRenderStateCount) return;
    const DeviceState& d = kDeviceStates[index];
    if (d.kind == DeviceState::kNone) return;
    g_gpu_device.SetRenderState(d.state, Translate(d.kind, value));
}

// Filter value 1 becomes device value 2 and anything else 1. The repeat states are stored
// inverted, as "repeat off": 0 becomes address mode 1 and any other value 3.
void sampler_state_to_device(int stage, int state, uint32_t value) {
    switch (state) {
        case kSsMagFilter:
            g_gpu_device.SetSamplerState(stage, GpuSamplerState::MagFilter, value == 1 ? 2 : 1);
            break;
        case kSsMinFilter:
            g_gpu_device.SetSamplerState(stage, GpuSamplerState::MinFilter, value == 1 ? 2 : 1);
            break;
        case kSsRepeatOffU:
            g_gpu_device.SetSamplerState(stage, GpuSamplerState::AddressU, value == 0 ? 1 : 3);
            break;
        case kSsRepeatOffV:
            g_gpu_device.SetSamplerState(stage, GpuSamplerState::AddressV, value == 0 ? 1 : 3);
            break;
        default:
            break;  // mip states live only in the cache
    }
}

// Records the value without calling the device. The index must lie in 0 to kRenderStateCount - 1,
// because it serves unchecked as an array index and as a shift count.
void RenderStateCache::set_render_state(int index, uint32_t value) {
    if (value == g_graphics.render_cache.pending_render[index]) return;
    const uint64_t bit = 1ull << index;
    // Going back to the value the device already has cancels the change. With 5 applied, setting 1
    // raises the bit, and setting 5 again before apply clears it, so nothing is sent.
    if (value == g_graphics.render_cache.applied_render[index])
        g_graphics.render_cache.render_dirty &= ~bit;
    else
        g_graphics.render_cache.render_dirty |= bit;
    g_graphics.render_cache.pending_render[index] = value;
    recompute_combined();
}

// Stages are laid end to end, kSamplerStatesPerStage (10) values each: stage 2, state 3 is index
// 23. Stage and state are not checked here, so callers must pass them in range.
void RenderStateCache::set_sampler_state(int stage, int state, uint32_t value) {
    const int index = stage * kSamplerStatesPerStage + state;
    if (value == g_graphics.render_cache.pending_sampler[index]) return;
    // Stored before the mask check so that states without a dirty bit can still be read back and
    // pushed.
    g_graphics.render_cache.pending_sampler[index] = value;
    // A 64-bit mask has no bit for the states of stage 6 from state 4 on and of stage 7: they
    // are kept (and stacked, and read back) but never sent.
    if (index >= 64) return;
    const uint64_t bit = 1ull << index;
    if (value == g_graphics.render_cache.applied_sampler[index])
        g_graphics.render_cache.sampler_dirty &= ~bit;
    else
        g_graphics.render_cache.sampler_dirty |= bit;
    recompute_combined();
}

// Returns the pending value, which the device may not have yet. An index out of range gives 0,
// which is also a legal value of many states.
uint32_t RenderStateCache::get_render_state(int index) {
    return index >= 0 && index < kRenderStateCount ? g_graphics.render_cache.pending_render[index] : 0;
}

uint32_t RenderStateCache::get_sampler_state(int stage, int state) {
    if (stage < 0 || stage >= kSamplerStages || state < 0 || state >= kSamplerStatesPerStage) return 0;
    return g_graphics.render_cache.pending_sampler[stage * kSamplerStatesPerStage + state];
}

// Saves the pending values, not the applied ones, so changes that have not been sent yet are part
// of what pop_state brings back.
void RenderStateCache::push_state() {
    // A full stack leaves everything as it was: the push is reported and no entry is written.
    if (g_graphics.render_cache.stack_count >= kGpuStateStackSize) {
        DebugConsole.Output("GPU state stack has run out of space\n");
        return;
    }
    // An entry is one flat array: the kRenderStateCount render values first, then all sampler
    // values in stage order. pop_state reads the same layout, so the two must change together.
    uint32_t* entry = g_graphics.render_cache.stack[g_graphics.render_cache.stack_count];
    std::memcpy(entry, g_graphics.render_cache.pending_render, sizeof g_graphics.render_cache.pending_render);
    std::memcpy(entry + kRenderStateCount, g_graphics.render_cache.pending_sampler,
                sizeof g_graphics.render_cache.pending_sampler);
    ++g_graphics.render_cache.stack_count;
}

// Restores through the setters instead of copying the arrays back, so the dirty bits are worked
// out against what the device has. Only states that really differ are sent, and not before the
// next apply.
void RenderStateCache::pop_state() {
    if (g_graphics.render_cache.stack_count == 0)
        DebugConsole.Output("Attempting to drop below bottom of GPU state stack\n");
    else
        --g_graphics.render_cache.stack_count;
    const uint32_t* entry = g_graphics.render_cache.stack[g_graphics.render_cache.stack_count];
    for (int i = 0; i < kRenderStateCount; ++i) set_render_state(i, entry[i]);
    for (int stage = 0; stage < kSamplerStages; ++stage)
        for (int state = 0; state < kSamplerStatesPerStage; ++state)
            set_sampler_state(stage, state,
                              entry[kRenderStateCount + stage * kSamplerStatesPerStage + state]);
}

// Sends the dirty states in ascending index order and then marks the cache as matching the device.
void RenderStateCache::apply() {
    // mask &= mask - 1 clears the lowest set bit and __builtin_ctzll gives its position, so a mask
    // of 0b10100 visits 2 and then 4. The zero test comes first because __builtin_ctzll is
    // undefined for 0.
    for (uint64_t mask = g_graphics.render_cache.render_dirty; mask != 0; mask &= mask - 1) {
        const int i = __builtin_ctzll(mask);
        // reset and apply_all set all 64 bits, more than there are render states. Bits come in
        // rising order, so the first one past the table ends the loop before the arrays are read
        // out of bounds.
        if (i >= kRenderStateCount) break;
        render_state_to_device(i, g_graphics.render_cache.pending_render[i]);
        g_graphics.render_cache.applied_render[i] = g_graphics.render_cache.pending_render[i];
    }
    g_graphics.render_cache.render_dirty = 0;
    for (uint64_t mask = g_graphics.render_cache.sampler_dirty; mask != 0; mask &= mask - 1) {
        const int i = __builtin_ctzll(mask);
        // Undoes the index computed in set_sampler_state: bit 23 is stage 2, state 3. The highest
        // bit, 63, is stage 6, state 3, still inside the arrays.
        sampler_state_to_device(i / kSamplerStatesPerStage, i % kSamplerStatesPerStage,
                                g_graphics.render_cache.pending_sampler[i]);
        g_graphics.render_cache.applied_sampler[i] = g_graphics.render_cache.pending_sampler[i];
    }
    g_graphics.render_cache.sampler_dirty = 0;
    g_graphics.render_cache.combined_dirty = 0;
}

// Sends every render state even where the cache believes the device is up to date. For samplers it
// adds only the ten bits of stage 0; other stages go out only if they are already dirty.
void RenderStateCache::apply_all() {
    g_graphics.render_cache.render_dirty = ~0ull;
    g_graphics.render_cache.sampler_dirty |= (1ull << kSamplerStatesPerStage) - 1;
    apply();
}

// Puts the cache and the draw settings at their defaults without calling the device. The values
// reach it at the next apply.
void RenderStateCache::reset() {
    // Index 0 has no device state and is left out; it keeps whatever value it had.
    for (int i = 1; i < kRenderStateCount; ++i)
        g_graphics.render_cache.applied_render[i] = kRenderDefaults[i];
    for (int stage = 0; stage < kSamplerStages; ++stage)
        std::memcpy(&g_graphics.render_cache.applied_sampler[stage * kSamplerStatesPerStage],
                    kSamplerDefaults, sizeof kSamplerDefaults);
    std::memcpy(g_graphics.render_cache.pending_render, g_graphics.render_cache.applied_render,
                sizeof g_graphics.render_cache.applied_render);
    std::memcpy(g_graphics.render_cache.pending_sampler, g_graphics.render_cache.applied_sampler,
                sizeof g_graphics.render_cache.applied_sampler);
    // Pending and applied are equal at this point, yet the device may hold something else, so all
    // bits are set to make the next apply send everything.
    g_graphics.render_cache.render_dirty = g_graphics.render_cache.sampler_dirty =
        g_graphics.render_cache.combined_dirty = ~0ull;
    // Saved entries are dropped, not restored.
    g_graphics.render_cache.stack_count = 0;

    g_graphics.draw_state.fog_end = 1.0f;
    g_graphics.draw_state.fog_start = 0.0f;
    g_graphics.draw_state.fog_enabled = false;
    g_graphics.draw_state.fog_colour = 0;
    g_graphics.draw_state.depth_test_request = true;
    g_graphics.draw_state.perspective = true;
    for (int i = 0; i < kSamplerStages; ++i) {
        g_graphics.draw_state.interpolation[i] = true;
        g_graphics.draw_state.repeat[i] = false;
    }
}

uint64_t RenderStateCache::combined_dirty_mask() {
    return g_graphics.render_cache.combined_dirty;
}

int RenderStateCache::stack_count() {
    return g_graphics.render_cache.stack_count;
}

// Writes the same factors to the colour and the alpha pair, so the two cannot drift apart through
// this function.
void blend_mode_set_factors(uint32_t source, uint32_t destination) {
    RenderStateCache::set_render_state(kRsSrcBlend, source);
    RenderStateCache::set_render_state(kRsAlphaSrcBlend, source);
    RenderStateCache::set_render_state(kRsDestBlend, destination);
    RenderStateCache::set_render_state(kRsAlphaDestBlend, destination);
}

// Any mode other than 1, 2 or 3 selects the pair 5, 6, which is also the default in
// kRenderDefaults.
void blend_mode_set_preset(int mode) {
    switch (mode) {
        case 1:
            blend_mode_set_factors(5, 2);
            break;
        case 2:
            blend_mode_set_factors(5, 4);
            break;
        case 3:
            blend_mode_set_factors(1, 4);
            break;
        default:
            blend_mode_set_factors(5, 6);
            break;
    }
}

// Packs the channels into bits: red 1, green 2, blue 4, alpha 8. Red and alpha alone give 9, all
// four give 15.
void draw_set_colour_write_enable_direct(bool red, bool green, bool blue, bool alpha) {
    RenderStateCache::set_render_state(kRsColourWriteMask,
                                       (red ? 1 : 0) + (green ? 2 : 0) + (blue ? 4 : 0) + (alpha ? 8 : 0));
}

// Without a display device the call is dropped and the cached value stays as it was.
void draw_set_alpha_test_direct(bool on) {
    if (display_device_exists()) RenderStateCache::set_render_state(kRsAlphaTest, on ? 1 : 0);
}

bool draw_get_alpha_test_direct() {
    return RenderStateCache::get_render_state(kRsAlphaTest) != 0;
}

void draw_set_alpha_test_ref_value_direct(uint32_t value) {
    RenderStateCache::set_render_state(kRsAlphaRef, value);
}

uint32_t draw_get_alpha_test_ref_value_direct() {
    return RenderStateCache::get_render_state(kRsAlphaRef);
}

void texture_set_interpolation_ext_direct(int stage, bool on) {
    // set_sampler_state does not check its arguments, so a stage from a caller has to be rejected
    // before it is used as an index.
    if (stage < 0 || stage >= kSamplerStages) return;
    // The flag and the two filter states describe the same setting and are written together; the
    // flag is what texture_get_interpolation_flag reads.
    g_graphics.draw_state.interpolation[stage] = on;
    RenderStateCache::set_sampler_state(stage, kSsMagFilter, on ? 1 : 0);
    RenderStateCache::set_sampler_state(stage, kSsMinFilter, on ? 1 : 0);
}

void texture_set_interpolation_direct(bool on) {
    for (int stage = 0; stage < kSamplerStages; ++stage) texture_set_interpolation_ext_direct(stage, on);
}

void texture_set_repeat_ext_direct(int stage, bool on) {
    if (stage < 0 || stage >= kSamplerStages) return;
    g_graphics.draw_state.repeat[stage] = on;
    // Inverted, since the cached state means "repeat off": on stores 0, which the device gets as
    // address mode 1, and off stores 1, sent as 3.
    RenderStateCache::set_sampler_state(stage, kSsRepeatOffU, on ? 0 : 1);
    RenderStateCache::set_sampler_state(stage, kSsRepeatOffV, on ? 0 : 1);
}

void texture_set_repeat_direct(bool on) {
    for (int stage = 0; stage < kSamplerStages; ++stage) texture_set_repeat_ext_direct(stage, on);
}

// Stage 0 stands for all stages, so a change made to another stage through the ext setter does not
// show here.
bool texture_get_interpolation_flag() {
    return g_graphics.draw_state.interpolation[0];
}

bool texture_get_repeat_flag() {
    return g_graphics.draw_state.repeat[0];
}

void texture_set_blending_direct(bool on) {
    // The combine setting bypasses the cache and so raises no dirty bit that would make the batch
    // flush; vertices already collected have to be drawn before it changes.
    GraphicsFlush();
    device_texture_stage0_combine(on);
}

void d3d_set_zwriteenable_direct(bool on) {
    RenderStateCache::set_render_state(kRsDepthWrite, on ? 1 : 0);
}

void d3d_set_hidden_direct(bool on) {
    // The request is kept even outside 3D mode, where the depth test stays 0, so that
    // render_state_defaults_apply can combine it with the mode in force later.
    g_graphics.draw_state.depth_test_request = on;
    RenderStateCache::set_render_state(kRsDepthTest, g_graphics.transforms.three_d.mode_3d && on ? 1 : 0);
}

void d3d_set_culling_direct(bool on) {
    // On stores 2, which Translate turns into device value 3; off stores 0, sent as 1.
    RenderStateCache::set_render_state(kRsCullMode, on ? 2 : 0);
}

void d3d_set_shading_direct(bool on) {
    RenderStateCache::set_render_state(kRsShadeMode, on ? 2 : 1);
}

void d3d_set_lighting_direct(bool on) {
    RenderStateCache::set_render_state(kRsLighting, on ? 1 : 0);
}

void d3d_set_perspective_direct(bool on) {
    // Only recorded; no render state changes here.
    g_graphics.draw_state.perspective = on;
}

void d3d_set_fog_direct(bool on, int colour, int16_t start, int16_t end) {
    // The settings are stored before any early return, because render_state_defaults_apply passes
    // them back in to set the fog up again.
    g_graphics.draw_state.fog_start = float(start);
    g_graphics.draw_state.fog_end = float(end);
    g_graphics.draw_state.fog_colour = colour_to_argb_alpha_byte(uint32_t(colour), 255);
    g_graphics.draw_state.fog_enabled = on;
    // Turning fog off clears just the enable state; the cached mode, colour and range stay and
    // have no effect until fog is enabled again.
    if (!on) {
        RenderStateCache::set_render_state(kRsFog, 0);
        return;
    }
    // The capability decides where fog is computed: 1 uses the table mode, 2 the vertex mode
    // together with range fog. Any other value means no fog, and the recorded flag is cleared so
    // the settings report it as off.
    switch (fog_capability()) {
        case 1:
            RenderStateCache::set_render_state(kRsFog, 1);
            RenderStateCache::set_render_state(kRsFogTableMode, 3);
            break;
        case 2:
            RenderStateCache::set_render_state(kRsFog, 1);
            RenderStateCache::set_render_state(kRsFogVertexMode, 3);
            RenderStateCache::set_render_state(kRsRangeFog, 1);
            break;
        default:
            g_graphics.draw_state.fog_enabled = false;
            RenderStateCache::set_render_state(kRsFog, 0);
            return;
    }
    RenderStateCache::set_render_state(kRsFogColour, g_graphics.draw_state.fog_colour);
    fog_range_apply();
}

// Uses the projection settings of the moment, so it has to run again when the orthographic flag or
// the depth planes change.
void fog_range_apply() {
    float start = g_graphics.draw_state.fog_start, end = g_graphics.draw_state.fog_end;
    if (g_graphics.transforms.three_d.orthographic) {
        const double n = g_graphics.transforms.three_d.depth_near,
                     f = g_graphics.transforms.three_d.depth_far;
        // Under an orthographic projection the distances become fractions of the depth range. With
        // near 0 and far 1000, a start of 250 and an end of 750 become 0.25 and 0.75.
        start = float((double(start) - n) / (f - n));
        end = float((double(end) - n) / (f - n));
    }
    uint32_t bits;
    // Copies the bits of the float instead of converting its value: 1.0f must arrive as
    // 0x3f800000, not as the integer 1.
    std::memcpy(&bits, &start, 4);
    RenderStateCache::set_render_state(kRsFogStart, bits);
    std::memcpy(&bits, &end, 4);
    RenderStateCache::set_render_state(kRsFogEnd, bits);
}

// Brings the device back in line with the recorded settings. The setters only fill the pending
// values, so apply_all has to come last.
void render_state_defaults_apply() {
    if (!display_device_exists()) return;
    batch_forget_texture();
    // Has no index in the cache, so it is set on the device directly.
    g_gpu_device.SetRenderState(GpuRenderState::NormalizeNormals, 1);
    RenderStateCache::set_render_state(kRsAlphaBlend, 1);
    // The same rule as in d3d_set_hidden_direct: the depth test is on only when 3D mode and the
    // stored request agree.
    RenderStateCache::set_render_state(
        kRsDepthTest,
        g_graphics.transforms.three_d.mode_3d && g_graphics.draw_state.depth_test_request ? 1 : 0);
    const uint32_t argb = g_graphics.draw_state.fog_colour;
    // The stored colour is ARGB while d3d_set_fog_direct takes a script colour with red in the low
    // byte, so red and blue are swapped back: 0xFF112233 becomes 0x332211.
    const int bgr = int((argb & 0xFF) << 16 | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
    d3d_set_fog_direct(g_graphics.draw_state.fog_enabled, bgr, int16_t(int(g_graphics.draw_state.fog_start)),
                       int16_t(int(g_graphics.draw_state.fog_end)));
    device_texture_bind_stage(0, nullptr);
    texture_set_interpolation_direct(g_graphics.display_device.interpolation);
    // Needed before the direct combine change, as in texture_set_blending_direct.
    GraphicsFlush();
    device_texture_stage0_combine(true);
    // Copies stage 0's repeat flag to every stage, replacing any setting made for a single stage.
    texture_set_repeat_direct(g_graphics.draw_state.repeat[0]);
    RenderStateCache::apply_all();
}

const DrawStateSettings& draw_state_settings() {
    return g_graphics.draw_state;
}
