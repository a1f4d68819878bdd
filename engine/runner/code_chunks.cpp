#include "engine/runner/code_chunks.h"

#include "engine/runner/chunk_reader.h"

namespace {
int32_t g_codeEntries = 0;
}

bool Code_FirstPass(ChunkReader& reader) {
    g_codeEntries = int32_t(reader.PointerList(reader.Start()).size());
    return reader.Ok();
}

int32_t Code_EntryCount() {
    return g_codeEntries;
}

bool CODE_Remap(ChunkReader& reader) {
    if (!reader.PointerList(reader.Start()).empty()) reader.Fail("bytecode entries are not supported");
    return reader.Ok();
}

bool VARI_Load(ChunkReader& reader) {
    reader.Fail("bytecode variable references are not supported");
    return false;
}

bool FUNC_Load(ChunkReader& reader) {
    reader.Fail("bytecode function references are not supported");
    return false;
}

void Code_Reset() {
    g_codeEntries = 0;
}
