#pragma once
// The fixed-function emulation in GLSL: transform, vertex colour, stage-0 texture combine, and in
// the full program also per-vertex lighting (eight lights, ambient), alpha test and linear fog.
// Draws that need none of those three use the lean program. Each comes smooth and flat shaded.
// The lean program also comes for point sprites: squares given as centre, side and texture
// rectangle, drawn as the quads they stand for.

#include <cstdint>

constexpr int kGpuLights = 8;

// A device light: a directional light shines along `vector`; a point light sits at `vector`
// and reaches `range`, dimmed by 1 / (attenuation0 + attenuation1 * distance).
struct GpuLight {
    int type = 0;  // 0 directional, 1 point
    float diffuse[4] = {};
    float vector[3] = {};
    float range = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
};

enum class GpuFixedVariant : int { None, Lean, Full };

// Everything a fixed-function draw depends on. Matrices are row-major for row vectors.
struct GpuFixedInputs {
    const float* world;
    const float* view;
    const float* projection;
    float clip_adjust[3];
    bool flat;
    bool has_texture;
    bool modulate;
    bool alpha_test;
    uint32_t alpha_func;  // compare functions 1..8
    uint32_t alpha_ref;
    int fog_mode;         // 0 off, 1 per pixel, 2 eye z, 3 eye distance
    uint32_t fog_colour;  // 0xAARRGGBB
    float fog_start, fog_end;
    bool lighting;
    uint32_t ambient;  // 0xAARRGGBB
    const GpuLight* lights;
    const bool* light_enabled;
    float depth;  // added to each position's z (the depth of vertices that give x and y only)
};

// What a point-sprite draw adds to the fixed-function inputs.
struct GpuPointSpriteInputs {
    float pixels_per_unit;  // a side's length in pixels per unit of position
    // 1 where the sprite's texture runs against the point's own coordinate (left to right, top
    // to bottom of the window), else 0.
    float coord_flip[2];
    // The viewport's width and height over those of the widened one the points are drawn in.
    float guard[2];
    // Added to the texture coordinate, in pixels: under nearest sampling a pixel centre on a texel
    // edge takes the texel after it, as exact arithmetic would, not whichever rounding gives.
    float tie_shift;
};

class GpuFixedPrograms {
public:
    // Needs a current OpenGL context; false when a program does not compile or link.
    bool Build();
    void Release();
    // Binds the program the inputs need and sets its uniforms.
    GpuFixedVariant Use(const GpuFixedInputs& in);
    static GpuFixedVariant VariantFor(const GpuFixedInputs& in);
    // world x view x projection, row-major, as the programs place positions.
    static void WorldViewProjection(const GpuFixedInputs& in, float* out);
    // Binds the point-sprite program for inputs the lean program takes; false when it was not built.
    bool UsePointSprites(const GpuFixedInputs& in, const GpuPointSpriteInputs& points);

private:
    struct Program {
        uint32_t gl_name = 0;
        int world_view_proj = -1, world_view = -1, clip_adjust = -1, depth = -1, has_texture = -1,
            modulate = -1, texture0 = -1;
        int alpha_test = -1, alpha_func = -1, alpha_ref = -1, fog_mode = -1, fog_colour = -1, fog_range = -1,
            fog_use_w = -1;
        int lighting = -1, normal_matrix = -1, ambient = -1, light_diffuse = -1, light_vector = -1,
            light_range = -1;
        int pixels_per_unit = -1, coord_flip = -1, guard = -1, tie_shift = -1;
    };
    bool BuildOne(Program& program, bool full, bool flat, bool points);
    // The uniforms the lean program and the point sprites share.
    void SetLeanUniforms(const Program& program, const GpuFixedInputs& in, float* world_view);

    Program programs_[2][2];  // [full][flat]
    Program point_sprites_;
};
