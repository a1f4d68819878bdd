#pragma once
// A shader's record: its sources, attributes, compile error, device program and built-in handles.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GpuProgram;

// Source pairs of a record: OpenGL ES, OpenGL, HLSL and a spare one, vertex text first.
constexpr int kShaderSourceGlslVertex = 2;
constexpr int kShaderSourceGlslFragment = 3;

struct ShaderRecord {
    int index = 0;
    std::string name;
    int32_t kind = 0;
    std::array<std::string, 8> sources;
    std::vector<std::string> attributes;
    // The compiler's message or "Invalid shader"; meaningful only while has_error is set.
    bool has_error = false;
    std::string error;
    uint8_t failing_stage = 0;  // 0 vertex, 1 fragment
    std::unique_ptr<GpuProgram> native;
    // Built-in handles, -1 when the shader lacks them.
    int base_texture_sampler = -1;
    int matrices = -1;
    int lights_direction = -1;
    int lights_pos_range = -1;
    int lights_colour = -1;
    int ambient_colour = -1;
    int lighting_enabled = -1;

    ShaderRecord();
    ~ShaderRecord();
    ShaderRecord(ShaderRecord&&) noexcept;
    ShaderRecord& operator=(ShaderRecord&&) noexcept;
};
