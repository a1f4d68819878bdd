#pragma once
// Breakpoints in interpreted code, named by routine and instruction offset (never by memory
// address). Armed breakpoints hold the breakpoint word in the code; disarming puts the saved
// instruction words back. At most 255 exist at once.

#include <cstdint>
#include <vector>

#include "engine/code/breakpoint.h"

class VMBuffer;

// False (nothing changes) when the offset is not an instruction start of the buffer, the table
// is full, or the breakpoint exists already (it keeps its first condition).
bool breakpoint_add(VMBuffer* buffer, uint32_t offset, std::vector<uint8_t> condition = {});
const Breakpoint* breakpoint_find(const VMBuffer* buffer, uint32_t offset);
void breakpoint_remove(const VMBuffer* buffer, uint32_t offset);
void breakpoints_clear();
void breakpoints_arm();
void breakpoints_disarm();
bool breakpoints_armed();
// Drops the breakpoints of a routine that goes away.
void breakpoints_forget(const VMBuffer* buffer);
