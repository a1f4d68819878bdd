/*
 * Turns shader records into device programs and feeds uniforms to the one in use. Compiling
 * attaches the program to its record and then looks up the built-in handles, which are indices
 * into the program's uniform list. The setters take no shader: they resolve a handle against
 * Shader_Current(), pack the values to whole elements and pass them to Upload, which converts to
 * the number type the uniform declares. A handle is therefore meaningful just for the shader it
 * was looked up in, and that shader must be current when a value is set.
 */
#include "engine/graphics/shader_native.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_selection.h"
#include "platform/gpu/gpu_device.h"
#include "platform/gpu/gpu_program.h"

namespace {

// The uniform behind a handle of the current shader, or null.
const GpuUniform* current_uniform(int handle, const GpuProgram** program, int* kind) {
    // The handle is checked against the current shader's list on each call, so -1 from a failed
    // look-up is simply refused. The out parameters are left alone when null is returned.
    const ShaderRecord* shader = Shader_Current();
    if (handle < 0 || shader == nullptr || shader->native == nullptr) return nullptr;
    if (size_t(handle) >= shader->native->uniforms.size()) return nullptr;
    *program = shader->native.get();
    *kind = shader->kind;
    return &shader->native->uniforms[size_t(handle)];
}

// Rows of at least 2 keep a 1 × 1 scalar from counting as a matrix.
bool IsMatrix(const GpuUniform& u) {
    return u.rows >= 2 && u.rows == u.columns;
}

// Uploads `groups` packed elements, converting to the uniform's own number type.
void Upload(const GpuProgram& program, const GpuUniform& u, int groups, const float* floats, const int* ints,
            bool transpose) {
    // Number of values, not elements: two 4 × 4 matrices make 32. The source array must hold at
    // least this many.
    const size_t n = size_t(groups) * size_t(u.columns * u.rows);
    // The callers pass exactly one of floats and ints. If it already has the uniform's type it
    // goes through as it is, otherwise a converted copy is made.
    if (u.is_integer) {
        if (ints != nullptr) return gpu_program_set_ints(program, u, groups, ints);
        std::vector<int> converted(n);
        // Rounds towards zero: -1.7 becomes -1.
        for (size_t i = 0; i < n; ++i) converted[i] = int(std::trunc(floats[i]));
        return gpu_program_set_ints(program, u, groups, converted.data());
    }
    if (floats != nullptr) return gpu_program_set_floats(program, u, groups, floats, transpose);
    std::vector<float> converted(n);
    for (size_t i = 0; i < n; ++i) converted[i] = float(ints[i]);
    gpu_program_set_floats(program, u, groups, converted.data(), transpose);
}

// Scalar setters: four values (0 beyond count) fill one element of the uniform.
bool set_scalar(int handle, int count, const double* values, bool integral) {
    const GpuProgram* program = nullptr;
    int kind = 0;
    const GpuUniform* u = current_uniform(handle, &program, &kind);
    if (u == nullptr) return false;
    // Upload reads columns × rows values, up to 16 for a 4 × 4 uniform, so the arrays are larger
    // than the four values a caller can set and the rest stays 0.
    float f[16] = {};
    int i[16] = {};
    // A negative count becomes 0, which uploads zeros, and values past the fourth are ignored.
    count = std::clamp(count, 0, 4);
    for (int k = 0; k < count; ++k) {
        f[k] = integral ? float(std::trunc(values[k])) : float(values[k]);
        i[k] = int(std::trunc(values[k]));
    }
    if (integral)
        Upload(*program, *u, 1, nullptr, i, kind != 1);
    else
        Upload(*program, *u, 1, f, nullptr, kind != 1);
    return true;
}

// Array setters: values in groups of the uniform's columns × rows, the last group padded with 0.
template <typename T>
bool set_array(int handle, int count, const T* values) {
    const GpuProgram* program = nullptr;
    int kind = 0;
    const GpuUniform* u = current_uniform(handle, &program, &kind);
    if (u == nullptr || count < 1 || values == nullptr) return false;
    const int group = u->columns * u->rows;
    // Rounds up to whole elements, then cuts to the declared array length. Seven values for a
    // three-component uniform give (7 + 2) / 3 = 3 groups; if it has 2 elements, 2 groups remain
    // and the seventh value is dropped.
    const int groups = std::min((count + group - 1) / group, u->elements);
    std::vector<T> packed(size_t(groups) * size_t(group), T(0));
    // Copies the smaller of what was given and what fits. With 7 values in 3 groups of 3, the last
    // two places keep their 0.
    std::copy_n(values, std::min<size_t>(size_t(count), packed.size()), packed.begin());
    // Square matrices of kind 1 arrive as the engine lays them out; other kinds row by row.
    const bool transpose = IsMatrix(*u) && kind != 1;
    if constexpr (std::is_same_v<T, float>)
        Upload(*program, *u, groups, packed.data(), nullptr, transpose);
    else
        Upload(*program, *u, groups, nullptr, packed.data(), transpose);
    return true;
}

}  // namespace

// The record receives a program only after both stages have built. A missing source or device
// returns false with has_error untouched, which lets Shader_LoadChunk tell that case from a
// compiler error.
bool shader_compile(ShaderRecord& shader) {
    const std::string& vs = shader.sources[kShaderSourceGlslVertex];
    const std::string& fs = shader.sources[kShaderSourceGlslFragment];
    if (vs.empty() || fs.empty() || !g_gpu_device.IsCreated()) return false;
    auto native = std::make_unique<GpuProgram>();
    std::string error;
    int stage = 0;
    if (!gpu_program_build(*native, vs.c_str(), fs.c_str(), error, stage)) {
        shader.has_error = true;
        shader.error = error;
        // Kept for shader_bind, which names the failing stage in its report.
        shader.failing_stage = uint8_t(stage);
        if (stage == 0)
            DebugConsole.Output("Error in vertex shader \"%s\":\n\n %s\n", shader.name.c_str(),
                                error.c_str());
        else
            DebugConsole.Output("Error in fragment shader \"%s\"\n\n %s\n", shader.name.c_str(),
                                error.c_str());
        return false;
    }
    // Drawn once off screen now, so that the driver compiles its variants before play.
    g_gpu_device.WarmUpProgram(*native);
    // Must come before the uniform list is built, because the look-ups there read shader.native.
    shader.native = std::move(native);
    shader_build_uniform_list(shader);
    return true;
}

// Does nothing on a record without a program, so a second call is harmless. The device is made to
// let go of the program before it is released, so it is not left holding a dangling pointer.
void shader_free_native(ShaderRecord& shader) {
    if (shader.native == nullptr) return;
    if (g_gpu_device.Program() == shader.native.get()) g_gpu_device.SetProgram(nullptr);
    // Without a device the context is gone and its programs with it.
    if (g_gpu_device.IsCreated()) gpu_program_release(*shader.native);
    shader.native.reset();
}

void shader_build_uniform_list(ShaderRecord& shader) {
    // The device program already holds the list; only the built-in handles are found here.
    shader.base_texture_sampler = shader_find_sampler_index(&shader, "pv_BaseTexture");
    // Unlike the base texture, which is stored as a texture unit, these are uniform handles. Any
    // of them may be -1, and the setters refuse that value.
    shader.matrices = shader_find_uniform(&shader, "pv_Matrices");
    shader.lights_direction = shader_find_uniform(&shader, "pv_Lights_Direction");
    shader.lights_pos_range = shader_find_uniform(&shader, "pv_Lights_PosRange");
    shader.lights_colour = shader_find_uniform(&shader, "pv_Lights_Colour");
    shader.ambient_colour = shader_find_uniform(&shader, "pv_AmbientColour");
    shader.lighting_enabled = shader_find_uniform(&shader, "pv_LightingEnabled");
}

// Two full passes, so an underscored match wins wherever it stands: for "a", the list "a", "_a"
// returns 1, not 0.
int shader_find_uniform(const ShaderRecord* shader, const char* name) {
    if (shader == nullptr || shader->native == nullptr || name == nullptr) return -1;
    const std::vector<GpuUniform>& list = shader->native->uniforms;
    // The shader texts declare their uniforms with a leading underscore; the plain name comes second.
    const std::string underscored = std::string("_") + name;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == underscored) return int(i);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}

// A handle of 0 or more implies that shader and its program exist, so both can be used without a
// further test. A uniform that is not a sampler returns whatever sampler_unit it holds.
int shader_find_sampler_index(const ShaderRecord* shader, const char* name) {
    const int handle = shader_find_uniform(shader, name);
    return handle < 0 ? -1 : shader->native->uniforms[size_t(handle)].sampler_unit;
}

void shader_bind(const ShaderRecord* shader) {
    if (shader == nullptr) {
        g_gpu_device.SetProgram(nullptr);
        return;
    }
    // The program is unbound before the report, so the device does not keep drawing with the
    // previous shader.
    if (shader->has_error) {
        g_gpu_device.SetProgram(nullptr);
        std::string report = shader->failing_stage == 0
                                 ? "FATAL ERROR in Vertex Shader compilation\n\nShaderName: "
                                 : "FATAL ERROR in Fragment Shader compilation\n\nShaderName: ";
        report += shader->name + "\n\n\n" + shader->error + "\n";
        ReportError(report.c_str(), true);
        return;
    }
    g_gpu_device.SetProgram(shader->native.get());
}

// Takes the same path as the integers, so values are truncated: 1.9 is sent as 1.
bool shader_uniform_set_bool(int handle, int count, const double* values) {
    return set_scalar(handle, count, values, true);
}

bool shader_uniform_set_int(int handle, int count, const double* values) {
    return set_scalar(handle, count, values, true);
}

bool shader_uniform_set_float(int handle, int count, const double* values) {
    return set_scalar(handle, count, values, false);
}

bool shader_uniform_set_int_array(int handle, int count, const int* values) {
    return set_array(handle, count, values);
}

bool shader_uniform_set_float_array(int handle, int count, const float* values) {
    return set_array(handle, count, values);
}

// Counts 16 floats per matrix: 5 matrices pass 80. A 4 × 4 uniform declared with 3 elements takes
// the first three.
bool shader_uniform_set_matrix(int handle, int matrix_count, const float* values) {
    return set_array(handle, matrix_count * 16, values);
}
