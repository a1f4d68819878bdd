#include "engine/script/global_init.h"

#include "engine/code/code_object.h"
#include "engine/data/chunk_reader.h"

namespace {
std::vector<int32_t> g_globalInit;
}  // namespace

void GlobalInit_Reset() {
    g_globalInit.clear();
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

void GlobalInit_Run() {
    // A copy: a code may not change the list under the walk.
    const std::vector<int32_t> codes = g_globalInit;
    for (int32_t index : codes) {
        CCode code(index, 0);
        code_execute_report(&code, nullptr, nullptr, nullptr, 0);
    }
}
