/*
 * Keeps the shader table in g_graphics.shaders, where a record's index is its position. A load
 * empties the table, reads and appends the records of the chunk, and compiles them in a second
 * pass once the whole list has been read. A malformed record ends the load early, leaving the
 * records before it in the table uncompiled. The table holds its records through unique_ptr, so a
 * pointer from Shader_Get stays valid while the vector grows, until Shader_Reset.
 */
#include "engine/graphics/shader_chunk.h"

#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/shader_native.h"
#include "engine/graphics/shader_selection.h"
#include "platform/gpu/gpu_program.h"

namespace {}

ShaderRecord::ShaderRecord() = default;
// A moved-from record has a null native, so destroying the temporary in Shader_LoadChunk releases
// nothing.
ShaderRecord::~ShaderRecord() {
    shader_free_native(*this);
}
ShaderRecord::ShaderRecord(ShaderRecord&&) noexcept = default;
ShaderRecord& ShaderRecord::operator=(ShaderRecord&&) noexcept = default;

// The selection holds raw pointers into the table, so it must be cleared before the records are
// destroyed.
void Shader_Reset() {
    Shader_SelectionReset();
    g_graphics.shaders.clear();
}

ShaderRecord* Shader_Add(ShaderRecord&& fields) {
    auto record = std::make_unique<ShaderRecord>(std::move(fields));
    record->index = int(g_graphics.shaders.size());
    record->has_error = false;
    record->error.clear();
    record->native.reset();
    g_graphics.shaders.push_back(std::move(record));
    return g_graphics.shaders.back().get();
}

bool Shader_LoadChunk(ChunkReader& reader) {
    Shader_Reset();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        // An empty slot takes no index: the shaders after it move down.
        if (offset == 0) continue;
        ShaderRecord shader;
        // Fixed part of 44 bytes: name at 0, kind at 4, eight source texts at 8 to 36, attribute
        // count at 40. The attribute names follow from 44.
        if (!reader.Record(offset, 44)) return false;
        shader.name = reader.Text(offset);
        // The top bit is dropped: 0x80000001 gives kind 1.
        shader.kind = int32_t(reader.U32(offset + 4) & 0x7FFFFFFFu);
        for (size_t i = 0; i < shader.sources.size(); ++i)
            shader.sources[i] = reader.Text(offset + 8 + 4 * i);
        const uint32_t count = reader.U32(offset + 40);
        if (!reader.Array(offset + 44, count, 4)) return false;
        for (uint32_t i = 0; i < count; ++i)
            shader.attributes.push_back(reader.Text(offset + 44 + 4 * size_t(i)));
        Shader_Add(std::move(shader));
    }
    for (auto& shader : g_graphics.shaders) {
        // shader_compile returns false without setting has_error when a source is empty or there
        // is no device; that case gets its message here.
        if (!shader_compile(*shader) && !shader->has_error) {
            DebugConsole.Output(
                "Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                shader->name.c_str());
            shader->has_error = true;
            shader->error = "Invalid shader";
        }
    }
    // A shader that fails to compile does not fail the load.
    return reader.Ok();
}

int Shader_Count() {
    return int(g_graphics.shaders.size());
}

ShaderRecord* Shader_Get(int index) {
    return Shader_IsValid(index) ? g_graphics.shaders[size_t(index)].get() : nullptr;
}

bool Shader_IsValid(int index) {
    return index >= 0 && size_t(index) < g_graphics.shaders.size();
}

int Shader_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (const auto& shader : g_graphics.shaders)
        if (shader->name == name) return shader->index;
    return -1;
}

const std::vector<std::unique_ptr<ShaderRecord>>& Shader_Records() {
    return g_graphics.shaders;
}
