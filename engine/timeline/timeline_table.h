#pragma once
// The time-line table: moments (step, code indices of their actions) by time line.

#include <cstdint>
#include <vector>

class ChunkReader;

struct TimeLineMoment {
    int32_t step = 0;
    std::vector<int32_t> codes;
};

struct CTimeLine {
    std::vector<TimeLineMoment> moments;
};

void TimeLine_Reset();
bool TimeLine_LoadChunk(ChunkReader& reader);
void TimeLine_Finish();

int32_t TimeLine_Count();
bool TimeLine_IsValid(int32_t index);
const char* TimeLine_GetName(int32_t index);
int32_t TimeLine_FindByName(const char* name);
CTimeLine* TimeLine_Get(int32_t index);
