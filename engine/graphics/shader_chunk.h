#pragma once
// The shader table: one record per SHDR entry, addressed by its position. Loading the chunk
// compiles every shader on the device (shader_native.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/shader_record.h"

class ChunkReader;
struct GpuProgram;

// Frees every record (and its device program) and clears the selection.
void Shader_Reset();
bool Shader_LoadChunk(ChunkReader& reader);
ShaderRecord* Shader_Add(ShaderRecord&& fields);
int Shader_Count();
ShaderRecord* Shader_Get(int index);
bool Shader_IsValid(int index);
int Shader_FindByName(const char* name);
const std::vector<std::unique_ptr<ShaderRecord>>& Shader_Records();
