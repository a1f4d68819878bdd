#pragma once
// Shader records of the SHDR chunk, kept until the shader module compiles them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ChunkReader;

struct ShaderRecord {
    std::string name;
    int32_t kind = 0;
    // Vertex and fragment texts of OpenGL ES, OpenGL, HLSL and the spare pair.
    std::array<std::string, 8> sources;
    std::vector<std::string> attributes;
};

void Shader_Reset();
bool Shader_LoadChunk(ChunkReader& reader);
const std::vector<ShaderRecord>& Shader_Records();
