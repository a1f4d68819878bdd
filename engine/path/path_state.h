#pragma once
// The path area's mutable state in one record: the game's paths.

#include "engine/data/resource_table.h"
#include "engine/path/path.h"

struct PathState {
    ResourceTable<CPath> paths;
};
extern PathState g_path;
