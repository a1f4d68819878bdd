#pragma once
// Programs built from the game's own GLSL sources. The vertex stage's main is wrapped so that
// its gl_Position gets the same pixel-centre, target-flip and depth-range adjustment as the
// fixed-function emulation. Attributes bind to the device's vertex layout by name (the table
// below). Sampler uniforms get texture units 0, 1, 2 … in the order of the uniform list.

#include <cstdint>
#include <string>
#include <vector>

// A program input (its location is its place in the table) and the element of a declared layout
// that feeds it (usage and usage index as declared: 1 position, 2 colour, 3 normal, 4 texture
// coordinate, 5 blend weight, 8 tangent). Inputs a layout lacks read their fallback.
struct GpuAttribute {
    const char* name;
    uint8_t usage, usage_index;
    float fallback[4];
};
inline constexpr GpuAttribute kGpuAttributes[] = {
    {"in_Position", 1, 0, {0, 0, 0, 1}},      {"in_Normal", 3, 0, {0, 0, 0, 1}},
    {"in_Colour", 2, 0, {1, 1, 1, 1}},        {"in_TextureCoord", 4, 0, {0, 0, 0, 1}},
    {"in_TextureCoord1", 4, 1, {0, 0, 0, 1}}, {"in_BlendWeight", 5, 0, {0, 0, 0, 1}},
    {"in_Tangent", 8, 0, {0, 0, 0, 1}},
};
constexpr int kGpuAttributeCount = int(sizeof(kGpuAttributes) / sizeof(kGpuAttributes[0]));

struct GpuUniform {
    std::string name;  // without the "[0]" of arrays
    int location = -1;
    uint32_t gl_type = 0;
    int columns = 1, rows = 1;  // a matrix: columns × rows; a vector: n × 1
    int elements = 1;           // array size
    bool is_integer = false;    // int, bool and sampler uniforms
    int sampler_unit = -1;      // samplers only
};

struct GpuProgram {
    uint32_t gl_name = 0;
    int clip_adjust = -1;
    std::vector<GpuUniform> uniforms;
    // The bytes of its uniforms as the driver lays them out (four floats a vector or a matrix's
    // column), which a draw may copy into the driver's scene.
    size_t uniform_bytes = 0;
};

// Compiles and links; on failure returns false with the compiler's (or linker's) log and the
// failing stage (0 vertex, 1 fragment or link) and leaves the program empty.
bool gpu_program_build(GpuProgram& program, const char* vertex_source, const char* fragment_source,
                       std::string& error, int& failing_stage);
void gpu_program_release(GpuProgram& program);
// Programs built and not yet released.
int gpu_program_live_count();

// Uploads to one uniform of the program: count elements of the uniform's own size (floats or
// integers, packed); matrices with transpose when asked. The caller bounds count by the uniform.
void gpu_program_set_floats(const GpuProgram& program, const GpuUniform& uniform, int count,
                            const float* values, bool transpose);
void gpu_program_set_ints(const GpuProgram& program, const GpuUniform& uniform, int count, const int* values);
