// The warm-up: each program drawn once, off screen, under each set of states the graphics area
// draws with, before the first frame; again with texture filtering when it is first set; a game's own
// program when it is built.
//
// The software rasteriser compiles the code of a draw the first time it meets its program with a
// set of fragment states (blending, colour mask, depth and stencil tests, the sampled texture's
// size class and filter, the target's formats), its vertex layout, or its fragment inputs: tens of
// milliseconds each, inside the draw. Drawn here first, a frame of play meets none of them.
#include <cstdint>
#include <cstring>

#include "platform/gpu/gpu_device.h"
#include "platform/gpu/gpu_program.h"

namespace {

// Blending as the graphics area's modes set it: off (one, zero), normal, add, premultiplied alpha
// (one, inverse source alpha), max and subtract.
struct WarmBlend {
    uint32_t source, destination;
};
constexpr WarmBlend kWarmBlends[] = {{2, 1}, {5, 6}, {5, 2}, {2, 6}, {5, 4}, {1, 4}};
constexpr unsigned kOff = 1, kNormal = 2, kAdd = 4, kPremultiplied = 8, kMax = 16, kSubtract = 32;

// The vertex layouts the graphics area draws with: flat (x, y at a depth) and textured, textured,
// coloured.
constexpr uint32_t kFlatTextured = kGpuFvfXy | kGpuFvfDiffuse | kGpuFvfTex1;
constexpr uint32_t kTextured = kGpuFvfXyz | kGpuFvfDiffuse | kGpuFvfTex1;
constexpr uint32_t kColoured = kGpuFvfXyz | kGpuFvfDiffuse;

enum class WarmProgram { Lean, Full, Points };

// One row: a program drawn with a texture of one kind under each of its blends, the first of them
// in each of its vertex layouts (the driver compiles the vertex code by program and layout alone).
struct WarmRow {
    WarmProgram program;
    int texture;  // a texture page's sides, a surface's, or a surface's with one side a power of two
    unsigned blends;
    uint32_t layouts[3];
    unsigned game_blends;  // those a game's own program is drawn with in the lean program's place
};

// The lean program draws nearly everything: sprites, text and shapes on texture pages under each
// mode, surfaces copied, shown or drawn premultiplied. Alpha test and fog (a flash of a hit enemy)
// take the full program; bullets and other upright squares are point sprites.
constexpr WarmRow kWarmRows[] = {
    {WarmProgram::Lean,
     0,
     kOff | kNormal | kAdd | kPremultiplied | kMax | kSubtract,
     {kFlatTextured, kTextured, kColoured},
     kNormal},
    {WarmProgram::Lean, 1, kOff | kNormal | kPremultiplied, {kFlatTextured}, kNormal | kPremultiplied},
    {WarmProgram::Lean, 2, kOff | kNormal, {kFlatTextured}, kNormal},
    {WarmProgram::Lean, 3, kOff | kNormal, {kFlatTextured}, kNormal},
    {WarmProgram::Full, 0, kNormal, {kFlatTextured}, 0},
    {WarmProgram::Points, 0, kNormal | kAdd, {}, 0},
};

// A triangle over the middle of the target in each layout: positions in clip space under identity
// transforms, white, the texture's first texel.
int WarmTriangle(uint32_t fvf, unsigned char* out) {
    const float corners[3][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}};
    const float z = 0.5f, normal[3] = {0.0f, 0.0f, -1.0f}, uv[2] = {0.0f, 0.0f};
    const uint32_t white = 0xFFFFFFFF;
    unsigned char* at = out;
    const auto put = [&at](const void* value, size_t bytes) {
        std::memcpy(at, value, bytes);
        at += bytes;
    };
    for (const auto& corner : corners) {
        put(corner, sizeof corner);
        if ((fvf & kGpuFvfXy) == 0) put(&z, sizeof z);
        if (fvf & kGpuFvfNormal) put(normal, sizeof normal);
        put(&white, sizeof white);
        if (fvf & kGpuFvfTex1) put(uv, sizeof uv);
    }
    return int(at - out) / 3;
}

}  // namespace

void GpuDevice::WarmUp(uint32_t filter) {
    const unsigned bit = 1u << (filter & 7);
    if (!created_ || raster_off_ || warming_ || (warmed_filters_ & bit) != 0) return;
    WarmDraws(filter, nullptr);
    warmed_filters_ |= bit;
}

void GpuDevice::WarmUpProgram(const GpuProgram& program) {
    if (!created_ || raster_off_ || warming_ || program.gl_name == 0) return;
    for (uint32_t filter = 1; filter <= 2; ++filter)
        if ((warmed_filters_ & (1u << filter)) != 0) WarmDraws(filter, &program);
}

void GpuDevice::WarmDraws(uint32_t filter, const GpuProgram* game) {
    warming_ = true;
    // The states the warm-up changes, given back at its end.
    uint32_t render[int(GpuRenderState::Count)];
    std::memcpy(render, render_, sizeof render);
    const uint32_t sampler[4] = {sampler_[0][0], sampler_[0][1], sampler_[0][2], sampler_[0][3]};
    const GpuTexture* stage_texture = stage_texture_[0];
    const bool modulate = modulate_;
    const GpuProgram* program = program_;
    float view[16], projection[16], world[16];
    std::memcpy(view, view_, sizeof view);
    std::memcpy(projection, projection_, sizeof projection);
    std::memcpy(world, world_, sizeof world);
    GpuTexture* targets[kGpuRenderTargetSlots];
    std::memcpy(targets, colour_target_, sizeof targets);
    GpuDepthStencil* depth_target = depth_target_;
    const int viewport[4] = {viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
    const float flat_depth = flat_depth_;

    // A target of the texture targets' formats with a depth-stencil buffer; a texture of each class of
    // sides the driver tells apart (each a power of two or not).
    constexpr int kSide = 8;
    const uint32_t texels[kSide * kSide] = {};
    GpuTexture target, textures[4];
    GpuDepthStencil depth;
    const int sides[4][2] = {{4, 4}, {3, 5}, {4, 5}, {3, 4}};
    bool made = CreateTexture(target, kSide, kSide, texels) && CreateDepthStencil(depth, kSide, kSide);
    for (int i = 0; i < 4; ++i) made = made && CreateTexture(textures[i], sides[i][0], sides[i][1], texels);
    if (made) {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        SetTransform(GpuTransform::View, identity);
        SetTransform(GpuTransform::Projection, identity);
        SetTransform(GpuTransform::World, identity);
        SetRenderTarget(0, &target);
        for (int slot = 1; slot < kGpuRenderTargetSlots; ++slot) SetRenderTarget(slot, nullptr);
        SetDepthStencil(&depth);
        SetRenderState(GpuRenderState::FillMode, 3);
        SetRenderState(GpuRenderState::CullMode, 1);
        SetRenderState(GpuRenderState::ColorWriteEnable, 15);
        SetRenderState(GpuRenderState::StencilEnable, 0);
        SetRenderState(GpuRenderState::AlphaBlendEnable, 1);
        SetRenderState(GpuRenderState::SeparateAlphaBlendEnable, 0);
        SetRenderState(GpuRenderState::FogEnable, 0);
        SetRenderState(GpuRenderState::ZEnable, 0);
        SetRenderState(GpuRenderState::ZWriteEnable, 0);
        SetRenderState(GpuRenderState::ShadeMode, 2);
        SetRenderState(GpuRenderState::Lighting, 0);
        SetRenderState(GpuRenderState::AlphaFunc, 8);
        SetFlatDepth(0.5f);
        SetSamplerState(0, GpuSamplerState::AddressU, 3);
        SetSamplerState(0, GpuSamplerState::AddressV, 3);
        SetTextureModulate(true);
        // Clears of part of a target draw a quad: with the colour alone, and with depth and stencil.
        if (warmed_filters_ == 0 && game == nullptr) {
            SetViewport(1, 1, kSide - 2, kSide - 2, 0.0f, 1.0f);
            Clear(kGpuClearTarget, 0, 1.0f, 0);
            Clear(kGpuClearTarget | kGpuClearZBuffer | kGpuClearStencil, 0, 1.0f, 0);
            Clear(kGpuClearZBuffer | kGpuClearStencil, 0, 1.0f, 0);
        }
        SetViewport(0, 0, kSide, kSide, 0.0f, 1.0f);
        SetSamplerState(0, GpuSamplerState::MagFilter, filter);
        SetSamplerState(0, GpuSamplerState::MinFilter, filter);
        alignas(16) unsigned char vertices[3 * 48];
        const GpuPointSprite point = {0.0f, 0.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f};
        program_ = game;
        for (const WarmRow& row : kWarmRows) {
            const unsigned blends = game != nullptr ? row.game_blends : row.blends;
            if (blends == 0) continue;
            SetTexture(0, &textures[row.texture]);
            SetRenderState(GpuRenderState::AlphaTestEnable, row.program == WarmProgram::Full ? 1 : 0);
            bool first = true;
            for (int b = 0; b < int(sizeof kWarmBlends / sizeof kWarmBlends[0]); ++b) {
                if ((blends & (1u << b)) == 0) continue;
                SetRenderState(GpuRenderState::SrcBlend, kWarmBlends[b].source);
                SetRenderState(GpuRenderState::DestBlend, kWarmBlends[b].destination);
                if (row.program == WarmProgram::Points) {
                    DrawPointSpritesUP(1, &point);
                    continue;
                }
                for (const uint32_t fvf : row.layouts)
                    if (fvf != 0 && (first || fvf == row.layouts[0]))
                        DrawPrimitiveUP(4, 1, vertices, fvf, WarmTriangle(fvf, vertices));
                first = false;
            }
        }
    }
    for (GpuTexture& made_texture : textures)
        if (made_texture.gl_name != 0) ReleaseTexture(made_texture);

    // The states as they were.
    for (int slot = 0; slot < kGpuRenderTargetSlots; ++slot) SetRenderTarget(slot, targets[slot]);
    SetDepthStencil(depth_target);
    if (target.gl_name != 0) ReleaseTexture(target);
    if (depth.gl_name != 0) ReleaseDepthStencil(depth);
    for (int state = 0; state < int(GpuRenderState::Count); ++state)
        SetRenderState(GpuRenderState(state), render[state]);
    for (int state = 0; state < int(GpuSamplerState::Count); ++state)
        SetSamplerState(0, GpuSamplerState(state), sampler[state]);
    SetTexture(0, stage_texture);
    SetTextureModulate(modulate);
    program_ = program;
    SetTransform(GpuTransform::View, view);
    SetTransform(GpuTransform::Projection, projection);
    SetTransform(GpuTransform::World, world);
    SetViewport(viewport[0], viewport[1], viewport[2], viewport[3], 0.0f, 1.0f);
    SetFlatDepth(flat_depth);
    warming_ = false;
}
