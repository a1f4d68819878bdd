#pragma once
// Programs built from the game's own GLSL sources. The vertex stage's main is wrapped so that
// its gl_Position gets the same pixel-centre, target-flip and depth-range adjustment as the
// fixed-function emulation. Attributes bind to the device's vertex layout by name: in_Position,
// in_Normal, in_Colour and in_TextureCoord. Sampler uniforms get texture units 0, 1, 2 … in the
// order of the uniform list.

#include <cstdint>
#include <string>
#include <vector>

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
};

// Compiles and links; on failure returns false with the compiler's (or linker's) log and the
// failing stage (0 vertex, 1 fragment or link) and leaves the program empty.
bool gpu_program_build(GpuProgram& program, const char* vertex_source, const char* fragment_source,
                       std::string& error, int& failing_stage);
void gpu_program_release(GpuProgram& program);

// Uploads to one uniform of the program: count elements of the uniform's own size (floats or
// integers, packed); matrices with transpose when asked. The caller bounds count by the uniform.
void gpu_program_set_floats(const GpuProgram& program, const GpuUniform& uniform, int count,
                            const float* values, bool transpose);
void gpu_program_set_ints(const GpuProgram& program, const GpuUniform& uniform, int count, const int* values);
