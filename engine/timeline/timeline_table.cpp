#include "engine/timeline/timeline_table.h"

#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"
#include "engine/timeline/timeline_reset.h"
#include "engine/timeline/timeline_state.h"

void TimeLine_Reset() {
    timeline_state_reset();
}

bool TimeLine_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_timeline.timelines, reader, [](ChunkReader& r, uint32_t offset) {
        auto timeline = std::make_unique<CTimeLine>();
        return timeline->load(r, offset) ? std::move(timeline) : nullptr;
    });
}

bool TimeLine_Prepare() {
    // Moments bind their code when they are loaded: nothing is left to fail here.
    return true;
}

void TimeLine_FreeAll() {
    timeline_state_reset();
}

void TimeLine_Finish() {
    timeline_state_reset();
}

RESOURCE_TABLE_LOOKUPS(TimeLine, CTimeLine, g_timeline.timelines)

int32_t timeline_add_direct() {
    return g_timeline.timelines.Append(std::make_unique<CTimeLine>(), "__newtimeline%d");
}

bool timeline_delete_direct(int32_t index) {
    return g_timeline.timelines.Erase(index);
}
