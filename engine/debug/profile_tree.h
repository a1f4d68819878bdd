#pragma once
// The profiler's tree of marker paths, its open markers and its totals.

#include <cstdint>
#include <vector>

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
