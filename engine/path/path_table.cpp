#include "engine/path/path_table.h"

#include "engine/code/error_channel.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"

namespace {
ResourceTable<CPath> g_paths;
}

void Path_Init() {
    g_paths.Clear();
}

void Path_Reset() {
    Path_FreeAll();
}

void Path_FreeAll() {
    g_paths.Clear();
}

bool Path_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_paths, reader, CPath::Load);
}

int32_t Path_Count() {
    return g_paths.Count();
}

bool Path_IsValid(int32_t index) {
    return g_paths.IsValid(index);
}

const char* Path_GetName(int32_t index) {
    return g_paths.GetName(index);
}

int32_t Path_FindByName(const char* name) {
    return g_paths.FindByName(name);
}

CPath* Path_Get(int32_t index) {
    return g_paths.Get(index);
}

int32_t path_add_direct() {
    return g_paths.Append(std::make_unique<CPath>(), "__newpath%d");
}

bool path_delete_direct(int32_t path) {
    return g_paths.Delete(path);
}

int32_t path_duplicate_direct(int32_t path) {
    if (!g_paths.IsValid(path)) return -1;
    auto copy = std::make_unique<CPath>(*g_paths.Get(path));
    return g_paths.Append(std::move(copy), "__newpath%d");
}

bool path_assign_direct(int32_t target, int32_t source) {
    if (!g_paths.IsValid(source) || target < 0 || target >= g_paths.Count()) return false;
    if (target == source) {
        ShowRuntimeError("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    if (g_paths.Get(target) == nullptr) {
        // An empty slot receives a new path, named like an added one.
        char name[32];
        std::snprintf(name, sizeof name, "__newpath%d", target);
        g_paths.Set(target, std::make_unique<CPath>(), name);
    }
    g_paths.Get(target)->assign(*g_paths.Get(source));
    return true;
}
