#pragma once
// Every mutable variable of the background area, in one record with one reset.

#include "engine/background/background.h"
#include "engine/data/resource_table.h"

struct BackgroundState {
    ResourceTable<CBackground> backgrounds;
};
extern BackgroundState g_background;
