/*
 * Keeps the list of code indices from the GLOB chunk in g_script and runs them in order once
 * Script_Prepare has linked the scripts.
 */
#include "engine/script/global_init.h"

#include "engine/code/code_object.h"
#include "engine/data/chunk_reader.h"
#include "engine/script/script_state.h"

void GlobalInit_Reset() {
    g_script.global_init.clear();
}

bool GlobalInit_LoadChunk(ChunkReader& reader) {
    g_script.global_init.clear();
    // With a count of 3 the indices lie at Start() + 4, + 8 and + 12. The list was cleared first,
    // so a failed bounds check leaves it empty.
    const uint32_t count = reader.U32(reader.Start());
    if (!reader.Array(reader.Start() + 4, count, 4)) return false;
    for (uint32_t i = 0; i < count; ++i)
        g_script.global_init.push_back(reader.I32(reader.Start() + 4 + 4 * size_t(i)));
    return true;
}

const std::vector<int32_t>& GlobalInit_Codes() {
    return g_script.global_init;
}

void GlobalInit_Run() {
    // A copy: a code may not change the list under the walk.
    const std::vector<int32_t> codes = g_script.global_init;
    for (int32_t index : codes) {
        CCode code(index, 0);
        code_execute_report(&code, nullptr, nullptr, nullptr, 0);
    }
}
