#include "engine/timeline/timeline_table.h"

#include "engine/runner/action_list.h"
#include "engine/runner/chunk_reader.h"
#include "engine/runner/resource_table.h"

namespace {
ResourceTable<CTimeLine> g_timelines;
}

void TimeLine_Reset() {
    g_timelines.Clear();
}

bool TimeLine_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_timelines, reader, [](ChunkReader& r, uint32_t offset) {
        auto timeline = std::make_unique<CTimeLine>();
        const uint32_t count = r.U32(offset + 4);
        if (!r.Array(offset + 8, count, 8)) return std::unique_ptr<CTimeLine>();
        for (uint32_t i = 0; i < count; ++i) {
            TimeLineMoment moment;
            moment.step = r.I32(offset + 8 + 8 * size_t(i));
            moment.codes = ReadActionCodes(r, r.U32(offset + 12 + 8 * size_t(i)));
            timeline->moments.push_back(std::move(moment));
        }
        return r.Ok() ? std::move(timeline) : nullptr;
    });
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
