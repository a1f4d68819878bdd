#pragma once
// The shader the scripts selected (pending) and the one bound on the device (current). A change
// reaches the device at the next Shader_ApplyPending, which also uploads the built-in uniforms.

struct ShaderRecord;

void Shader_SelectionReset();
// Becomes pending when it differs from the pending shader; dirty when it differs from the current.
void Shader_SetPending(ShaderRecord* shader);
ShaderRecord* Shader_Pending();
ShaderRecord* Shader_Current();
bool Shader_IsDirty();
void Shader_ApplyPending();
// Uploads the five transform slots to the current shader's matrix uniform (after a transform change).
void Shader_UploadMatrices();
