#include "engine/timeline/timeline_table.h"

#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"

namespace {
ResourceTable<CTimeLine> g_timelines;
}

void TimeLine_Reset() {
    g_timelines.Clear();
}

bool TimeLine_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_timelines, reader, [](ChunkReader& r, uint32_t offset) {
        auto timeline = std::make_unique<CTimeLine>();
        return timeline->load(r, offset) ? std::move(timeline) : nullptr;
    });
}

bool TimeLine_Prepare() {
    // Moments bind their code when they are loaded: nothing is left to fail here.
    return true;
}

void TimeLine_FreeAll() {
    g_timelines.Clear();
}

void TimeLine_Finish() {
    g_timelines.Clear();
}

int32_t TimeLine_Count() {
    return g_timelines.Count();
}

bool TimeLine_IsValid(int32_t index) {
    return g_timelines.IsValid(index);
}

const char* TimeLine_GetName(int32_t index) {
    return g_timelines.GetName(index);
}

int32_t TimeLine_FindByName(const char* name) {
    return g_timelines.FindByName(name);
}

CTimeLine* TimeLine_Get(int32_t index) {
    return g_timelines.Get(index);
}

int32_t timeline_add_direct() {
    return g_timelines.Append(std::make_unique<CTimeLine>(), "__newtimeline%d");
}

bool timeline_delete_direct(int32_t index) {
    return g_timelines.Erase(index);
}
