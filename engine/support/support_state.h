#pragma once
// The support area's mutable state in one record: the data structures' handle tables, the
// runner's paths, the platform services and the files' helpers. Constant-initialised: the
// out-of-memory handler is installed by a static initialiser before any other runs.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/support/ds_kinds.h"

template <class T>
struct DsTable {
    T** slots = nullptr;
    int32_t count = 0;     // slots ever handed out
    int32_t capacity = 0;  // slots allocated

    // The structure of a handle, or null for a handle outside the table or a free slot.
    T* get(int32_t handle) const { return handle >= 0 && handle < count ? slots[handle] : nullptr; }
    bool inside(int32_t handle) const { return handle >= 0 && handle < count; }
    // Reserves the lowest free slot (growing the table when needed); -1 when memory runs out.
    int32_t alloc_slot();
    // Stores a structure in a new slot; its handle, or -1 (the structure is then deleted).
    int32_t add(T* structure);
    // Nulls a slot and deletes its structure (the slot is nulled first, so a structure that names
    // itself is not destroyed twice).
    void destroy(int32_t handle);
};

struct DsTablesState {
    DsTable<CDS_Map> maps;
    DsTable<CDS_List> lists;
    DsTable<CDS_Stack> stacks;
    DsTable<CDS_Queue> queues;
    DsTable<CDS_Grid> grids;
    DsTable<CDS_Priority> priorities;
    // Release mode switches ds_grid_set and ds_grid_get to their unguarded forms; the flag is on
    // (guarded access, mixed-kind warnings) until then.
    bool grid_check_mode = true;
};

struct PlatformServicesState {
    // The browser launch in place (tests); null for the real one.
    bool (*launcher)(const char* address) = nullptr;
    bool pause_registered = false;
    bool paused = false;
};

struct RunnerPathsState {
    std::string executable_path;
    std::optional<std::string> game_file_path;
    std::string game_directory;
    std::string save_prefix;
    std::string game_name;
    // The missing save folder has been reported.
    bool save_folder_missing_told = false;
    // A relative XDG_DATA_HOME has been reported.
    bool relative_data_home_told = false;
};

struct SupportFileState {
    void (*wait_pump)() = nullptr;
    std::string temp_directory;
};

struct SupportState {
    DsTablesState ds;
    // No message box for the out-of-memory report.
    bool out_of_memory_headless = false;
    PlatformServicesState platform;
    RunnerPathsState paths;
    SupportFileState file;
};
extern SupportState g_support;
