/*
 * Keeps the game's paths in g_path.paths, filled from a chunk and then changed by index from the
 * built-ins. Init, reset and free all end in path_state_reset, which replaces the whole record.
 */
#include "engine/path/path_table.h"

#include "engine/code/error_channel.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"
#include "engine/path/path_reset.h"
#include "engine/path/path_state.h"

void Path_Init() {
    path_state_reset();
}

void Path_Reset() {
    Path_FreeAll();
}

void Path_FreeAll() {
    path_state_reset();
}

bool Path_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_path.paths, reader, CPath::Load);
}

RESOURCE_TABLE_LOOKUPS(Path, CPath, g_path.paths)

int32_t path_add_direct() {
    return g_path.paths.Append(std::make_unique<CPath>(), "__newpath%d");
}

bool path_delete_direct(int32_t path) {
    return g_path.paths.Delete(path);
}

int32_t path_duplicate_direct(int32_t path) {
    // An invalid source gives -1 and leaves the table as it was.
    if (!g_path.paths.IsValid(path)) return -1;
    auto copy = std::make_unique<CPath>(*g_path.paths.Get(path));
    return g_path.paths.Append(std::move(copy), "__newpath%d");
}

bool path_assign_direct(int32_t target, int32_t source) {
    // The source must hold a path, but the target need only lie inside the table, because an empty
    // slot is filled below.
    if (!g_path.paths.IsValid(source) || target < 0 || target >= g_path.paths.Count()) return false;
    if (target == source) {
        ShowRuntimeError("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    if (g_path.paths.Get(target) == nullptr) {
        // An empty slot receives a new path, named like an added one.
        char name[32];
        // The slot number completes the name: target 7 gives "__newpath7".
        std::snprintf(name, sizeof name, "__newpath%d", target);
        g_path.paths.Set(target, std::make_unique<CPath>(), name);
    }
    g_path.paths.Get(target)->assign(*g_path.paths.Get(source));
    return true;
}
