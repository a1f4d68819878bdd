#pragma once
// The time line area's mutable state in one record: the game's time lines.

#include "engine/data/resource_table.h"
#include "engine/timeline/timeline.h"

struct TimelineState {
    ResourceTable<CTimeLine> timelines;
};
extern TimelineState g_timeline;
