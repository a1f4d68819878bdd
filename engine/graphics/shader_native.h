#pragma once
// Device side of the shaders: compiling a record's GLSL pair into a device program, its uniform
// list and built-in handles, look-ups by name, binding, and the uniform setters that act on the
// current shader (shader_selection.h).

#include <cstdint>

struct ShaderRecord;

// False when a source is missing or empty (nothing changes) or a stage fails (error text and
// failing stage set, logged on the debug console).
bool shader_compile(ShaderRecord& shader);
void shader_free_native(ShaderRecord& shader);
void shader_build_uniform_list(ShaderRecord& shader);
// Uniform handle (index in the uniform list) or -1; "_" + name is tried first, then the name.
int shader_find_uniform(const ShaderRecord* shader, const char* name);
// Sampler register (texture unit) of the named sampler, -1 when absent.
int shader_find_sampler_index(const ShaderRecord* shader, const char* name);
// Binds the shader (null: the fixed-function path). A shader that failed to compile raises a
// fatal error report.
void shader_bind(const ShaderRecord* shader);

// Setters on the current shader; false without touching the device for a bad handle or no
// usable current shader.
bool shader_uniform_set_bool(int handle, int count, const double* values);
bool shader_uniform_set_int(int handle, int count, const double* values);
bool shader_uniform_set_float(int handle, int count, const double* values);
bool shader_uniform_set_int_array(int handle, int count, const int* values);
bool shader_uniform_set_float_array(int handle, int count, const float* values);
bool shader_uniform_set_matrix(int handle, int matrix_count, const float* values);
