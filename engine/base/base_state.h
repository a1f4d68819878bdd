#pragma once
// The base's mutable state in one record. Constant-initialised: the memory manager and the
// command line are used by static initialisers of every other file.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/base_report_handlers.h"
#include "engine/base/command_line_options.h"
#include "engine/base/game_change_request.h"
#include "engine/base/memory_log_context.h"
#include "engine/base/random_mask.h"
#include "engine/base/slot_map_fwd.h"
#include "engine/base/steady_clock.h"

// An atomic that a record can be assigned as a whole (its reset); every other access stays atomic.
template <typename T>
struct AssignableAtomic : std::atomic<T> {
    constexpr AssignableAtomic() = default;
    constexpr AssignableAtomic(T value) : std::atomic<T>(value) {}
    AssignableAtomic(const AssignableAtomic& other) : std::atomic<T>(other.load()) {}
    AssignableAtomic& operator=(const AssignableAtomic& other) {
        this->store(other.load());
        return *this;
    }
    using std::atomic<T>::operator=;
};

// ---- Memory manager ----

constexpr size_t kMemoryLogBufferSize = 1024 * 1024;
constexpr size_t kMemoryLogPayloadSize = 16384;
constexpr int kMemoryLogNameStackSize = 32;
constexpr int kMemoryLogMaxFrames = int((kMemoryLogPayloadSize - 24) / 8);

// A pool chunk: the link to the previously made chunk, then the data area.
struct PoolChunk {
    PoolChunk* previous;
};

struct MemoryPool {
    size_t block_size;
    size_t area_size;
    PoolChunk* chunks;
    void* free_list;  // each free block's first word links to the next
};

struct MemoryManagerState {
    MemoryPool pools[6] = {
        {8, 128 * 1024, nullptr, nullptr},   {16, 256 * 1024, nullptr, nullptr},
        {32, 256 * 1024, nullptr, nullptr},  {64, 512 * 1024, nullptr, nullptr},
        {128, 512 * 1024, nullptr, nullptr}, {256, 1024 * 1024, nullptr, nullptr},
    };
    // The chunk a small block was last found in, and its pool: looked at first, since the frees
    // of a mass removal come in runs from one chunk. Chunks are kept for the whole run.
    PoolChunk* last_chunk = nullptr;
    MemoryPool* last_pool = nullptr;
    // The thread holding a batch (MemBatch; 0 for none) and how deep its batches nest: written by
    // the holder under the lock, read by any thread to learn whether the lock is its own.
    AssignableAtomic<uint64_t> batch_owner{0};
    int32_t batch_depth = 0;
    int64_t bytes_in_use = 0;
    // Live large blocks. A pointer found here carries the header; a pointer that is not is never
    // read in front of its start.
    std::unordered_set<const void*>* large_blocks = nullptr;
    // The bytes of the blocks mapped_blocks.h maps, apart from the heap (any thread may map one).
    AssignableAtomic<size_t> mapped_block_bytes{0};

    // The log.
    bool logging = false;
    bool in_log = false;
    char log_file_name[2048] = {};
    uint8_t* log_buffer = nullptr;
    size_t log_fill = 0;
    uint8_t* payload = nullptr;
    size_t payload_fill = 0;
    const char* frame_names[kMemoryLogMaxFrames] = {};
    int32_t frame_lines[kMemoryLogMaxFrames] = {};
    const char* name_stack[kMemoryLogNameStackSize] = {};
    int name_depth = 0;
    SlotMap* name_table = nullptr;  // keys are general-heap copies
    int32_t next_name_id = 0;
    MemLogContext context;
};

// ---- The rest of the base ----

// Null stands for the default of each (standard error; print and exit). Set at start but read
// from any thread that allocates or logs.
struct BaseReportState {
    AssignableAtomic<BaseLogSink> sink{nullptr};
    AssignableAtomic<OutOfMemoryHandler> out_of_memory{nullptr};
};

struct CommandLineState {
    CommandLineOptions options;
    std::vector<std::string> tokens;
};

struct FrameTimerState {
    int64_t (*now)() = steady_microseconds;
    int64_t accumulated = 0;
    int64_t last_time = 0;
    bool paused = false;
    double target_rate = 0;
    int64_t last_delta = 0;
};

struct GameChangeState {
    GameChangeRequest request;
    bool first_run = true;
};

struct ProcessCommandLineState {
    char text[32768] = {};
    size_t length = 0;
    bool read = false;
};

// Where markers are recorded: opening one (group, id) and closing the latest.
struct ProfileRecorder {
    void (*push)(int32_t group, int32_t id);
    void (*pop)();
};

struct ProfileMarkerState {
    ProfileRecorder recorder = {[](int32_t, int32_t) {}, [] {}};
};

// WELL512a words, seeded with 0 before anything else runs.
struct RandomState {
    uint32_t words[16] = {};
    int index = 0;
    uint32_t seed = 0;
    uint32_t mask = kRandomDefaultMask;

    constexpr RandomState() { Seed(0); }

    constexpr void Seed(uint32_t value) {
        seed = value;
        int32_t x = int32_t(value);
        for (uint32_t& word : words) {
            // 32-bit signed arithmetic: the product wraps, the shift keeps the sign before the mask.
            x = int32_t(uint32_t(x) * 214013u + 2531011u);
            x = (x >> 16) & 0x7FFFFFFF;
            word = uint32_t(x);
        }
        index = 0;
    }
};

struct ThreadState {
    AssignableAtomic<int> next_slot{0};
    // Slot of the main-thread mark; -1 until start-up allocates it.
    int main_slot = -1;
};

// The remembered cursor of utf8_skip_remembered.
struct RememberedCursor {
    const char* text = nullptr;
    int index = 0;
    const char* at = nullptr;
};

struct BaseState {
    MemoryManagerState memory;
    BaseReportState report;
    CommandLineState command_line;
    FrameTimerState frame_timer;
    GameChangeState game_change;
    ProcessCommandLineState process_command_line;
    ProfileMarkerState profile;
    RandomState random;
    ThreadState thread;
    RememberedCursor utf8_cursor;
};
extern BaseState g_base;
