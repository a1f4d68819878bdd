#include "engine/script/script_table.h"

#include <cstring>

#include "engine/runner/chunk_reader.h"
#include "engine/runner/resource_table.h"

namespace {
ResourceTable<CScript> g_scripts;
std::vector<int32_t> g_globalInit;
}  // namespace

void Script_Reset() {
    g_scripts.Clear();
    g_globalInit.clear();
}

bool Script_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_scripts, reader, [](ChunkReader& r, uint32_t offset) {
        auto script = std::make_unique<CScript>();
        script->code = r.I32(offset + 4);
        return script;
    });
}

void Script_Finish() {
    Script_Reset();
}

int32_t Script_Count() {
    return g_scripts.Count();
}

bool Script_IsValid(int32_t index) {
    return g_scripts.IsValid(index);
}

const char* Script_GetName(int32_t index) {
    return g_scripts.GetName(index);
}

CScript* Script_Get(int32_t index) {
    return g_scripts.Get(index);
}

int32_t Script_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = g_scripts.Count() - 1; i >= 0; --i)
        if (g_scripts.IsValid(i) && std::strcmp(g_scripts.GetName(i), name) == 0) return i;
    return -1;
}

bool GlobalInit_LoadChunk(ChunkReader& reader) {
    g_globalInit.clear();
    const uint32_t count = reader.U32(reader.Start());
    if (!reader.Array(reader.Start() + 4, count, 4)) return false;
    for (uint32_t i = 0; i < count; ++i)
        g_globalInit.push_back(reader.I32(reader.Start() + 4 + 4 * size_t(i)));
    return true;
}

const std::vector<int32_t>& GlobalInit_Codes() {
    return g_globalInit;
}
