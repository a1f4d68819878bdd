#pragma once
// The hierarchical frame profiler: markers opened and closed by engine sections, compiled code and
// built-in calls build a tree of marker paths with calls and microseconds (the profiler's own time
// excluded). The tree is written as a text report to a dump file in the save area at a fixed
// period, or kept as a per-frame sample log that the debugger link reads.

#include <cstdint>
#include <vector>

#include "engine/base/profile_marker.h"
#include "engine/debug/profile_tree.h"

class IBuffer;

// The section's name; null outside the table.
const char* profiler_section_name(int32_t id);

// Sets the profiler up. A dump file name must be a plain file name (it is written in the save
// area); a name with a folder part is refused with a message and no dump is made.
void profiler_init(const char* dump_file, int32_t dump_period);
// At run start: sets the profiler up from the command line unless the game data turns the
// debugger off.
void profiler_run_start();
void profiler_begin_frame();
void profiler_end_frame();
// The profiler's own microseconds in the previous profiled frame (the main loop takes it off its
// frame-time measure).
int64_t profiler_frame_overhead();
void profiler_push(int32_t group, int32_t id);
void profiler_pop();
void profiler_begin_step();
void profiler_end_step();
void profiler_suspend(bool suspended);
void profiler_enable(bool enabled);
void profiler_dump();
// The profile data for the debugger, then a reset of the totals and the tree.
void profiler_write_frames(IBuffer* buffer);
// The tree as it stands: a node per marker path met since it was last emptied.
const std::vector<ProfileNode>& profiler_nodes();
// Releases every table; dumps once more first when a dump file was given.
void profiler_free();
