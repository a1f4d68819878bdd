#pragma once
// The hierarchical frame profiler: markers opened and closed by engine sections, compiled code and
// built-in calls build a tree of marker paths with calls and microseconds (the profiler's own time
// excluded). The tree is written as a text report to a dump file in the save area at a fixed
// period, or kept as a per-frame sample log that the debugger link reads.

#include <cstdint>
#include <vector>

#include "engine/base/profile_marker.h"

class IBuffer;

// The section's name; null outside the table.
const char* profiler_section_name(int32_t id);

struct ProfileNode {
    uint32_t key;  // group in bits 28..31, id in bits 0..27
    uint64_t calls;
    uint64_t total_time;  // microseconds, overhead excluded
    int32_t first_child;  // -1: none
    int32_t next_sibling;
    int32_t frame_time;  // microseconds in the current frame
};

struct ProfileMarkerEntry {
    int32_t group, id, node;
    int64_t start;
};

struct Profiler {
    bool initialised = false;
    bool enabled = false;
    bool suspended = false;
    bool in_frame = false;
    bool sample_log_on = false;
    bool dump_requested = false;
    char dump_file[1024] = {};  // a plain file name of the save area
    int32_t dump_period = 0;    // seconds; 0 or less: only at shut-down
    int64_t last_dump_time = 0;
    int32_t frame_count = 0;
    int64_t overhead = 0;
    int64_t published_overhead = 0;
    int64_t last_frame_start = 0;
    int64_t total_frame_time = 0, total_step_time = 0, total_wall_time = 0;
    int64_t step_start = 0, frame_step_time = 0;
    int32_t current_node = 0;
    std::vector<ProfileMarkerEntry> markers;
    std::vector<ProfileNode> nodes;
    std::vector<uint32_t> sample_log;
};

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
// Releases every table; dumps once more first when a dump file was given.
void profiler_free();
