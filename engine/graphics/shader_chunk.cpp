#include "engine/graphics/shader_chunk.h"

#include "engine/runner/chunk_reader.h"

namespace {
std::vector<ShaderRecord> g_shaders;
}

void Shader_Reset() {
    g_shaders.clear();
}

bool Shader_LoadChunk(ChunkReader& reader) {
    g_shaders.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        ShaderRecord shader;
        if (offset != 0) {
            if (!reader.Record(offset, 44)) return false;
            shader.name = reader.Text(offset);
            shader.kind = int32_t(reader.U32(offset + 4) & 0x7FFFFFFFu);
            for (size_t i = 0; i < shader.sources.size(); ++i)
                shader.sources[i] = reader.Text(offset + 8 + 4 * i);
            const uint32_t count = reader.U32(offset + 40);
            if (!reader.Array(offset + 44, count, 4)) return false;
            for (uint32_t i = 0; i < count; ++i)
                shader.attributes.push_back(reader.Text(offset + 44 + 4 * size_t(i)));
        }
        g_shaders.push_back(std::move(shader));
    }
    return reader.Ok();
}

const std::vector<ShaderRecord>& Shader_Records() {
    return g_shaders;
}
