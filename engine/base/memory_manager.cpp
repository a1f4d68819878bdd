#include "engine/base/memory_manager.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "engine/base/base_report.h"
#include "engine/base/mutex.h"
#include "engine/base/process_command_line.h"
#include "engine/base/slot_map.h"
#include "engine/base/thread.h"

namespace {

constexpr uint32_t kMark1 = 0xDEADC0DE;
constexpr uint32_t kMark2 = 0xBAADB00B;
constexpr size_t kLargestPoolBlock = 256;

struct LargeHeader {
    uint32_t size;
    uint32_t mark1;
    uint32_t mark2;
    uint32_t zero;
};
static_assert(sizeof(LargeHeader) == 16);

// A pool chunk: the link to the previously made chunk, then the data area.
struct PoolChunk {
    PoolChunk* previous;
};

struct Pool {
    size_t block_size;
    size_t area_size;
    PoolChunk* chunks;
    void* free_list;  // each free block's first word links to the next
};

// Sizes of the memory log.
constexpr size_t kLogBufferSize = 1024 * 1024;
constexpr size_t kPayloadSize = 16384;
constexpr int kNameStackSize = 32;
constexpr int kMaxLoggedFrames = int((kPayloadSize - 24) / 8);

// Everything the manager keeps between calls. Constant-initialised: other static initialisers
// allocate before any dynamic initialisation of this file could run.
struct MemoryManagerState {
    Pool pools[6] = {
        {8, 128 * 1024, nullptr, nullptr},   {16, 256 * 1024, nullptr, nullptr},
        {32, 256 * 1024, nullptr, nullptr},  {64, 512 * 1024, nullptr, nullptr},
        {128, 512 * 1024, nullptr, nullptr}, {256, 1024 * 1024, nullptr, nullptr},
    };
    int64_t bytesInUse = 0;
    // Live large blocks. A pointer found here carries the header; a pointer that is not is never
    // read in front of its start.
    std::unordered_set<const void*>* largeBlocks = nullptr;

    // The log.
    bool logging = false;
    bool inLog = false;
    char logFileName[2048] = {};
    uint8_t* logBuffer = nullptr;
    size_t logFill = 0;
    uint8_t* payload = nullptr;
    size_t payloadFill = 0;
    const char* frameNames[kMaxLoggedFrames] = {};
    int32_t frameLines[kMaxLoggedFrames] = {};
    const char* nameStack[kNameStackSize] = {};
    int nameDepth = 0;
    SlotMap* nameTable = nullptr;  // keys are general-heap copies
    int32_t nextNameId = 0;
    MemLogContext context;
};
constinit MemoryManagerState g_state;

CMutex& ManagerLock() {
    static CMutex* lock = new CMutex("MemoryManagerMutex");
    return *lock;
}

void* HeapAlloc(size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr) base_out_of_memory(size);
    return p;
}

uint8_t* ChunkArea(PoolChunk* chunk) {
    return reinterpret_cast<uint8_t*>(chunk + 1);
}

Pool& PoolForSize(size_t size) {
    Pool* pool = g_state.pools;
    while (pool->block_size < size) ++pool;
    return *pool;
}

void AddChunk(Pool& pool) {
    auto* chunk = static_cast<PoolChunk*>(HeapAlloc(sizeof(PoolChunk) + pool.area_size));
    std::memset(ChunkArea(chunk), 0x78, pool.area_size);
    chunk->previous = pool.chunks;
    pool.chunks = chunk;
    const uintptr_t start = reinterpret_cast<uintptr_t>(ChunkArea(chunk));
    const uintptr_t first = (start + pool.block_size - 1) & ~uintptr_t(pool.block_size - 1);
    const size_t count = pool.area_size / pool.block_size - 1;
    // Linked in address order, so the highest block is taken first.
    for (size_t i = 0; i < count; ++i) {
        void* block = reinterpret_cast<void*>(first + i * pool.block_size);
        *static_cast<void**>(block) = pool.free_list;
        pool.free_list = block;
    }
}

Pool* PoolContaining(const void* p) {
    const auto* at = static_cast<const uint8_t*>(p);
    for (Pool& pool : g_state.pools)
        for (PoolChunk* chunk = pool.chunks; chunk != nullptr; chunk = chunk->previous)
            if (at >= ChunkArea(chunk) && at < ChunkArea(chunk) + pool.area_size) return &pool;
    return nullptr;
}

bool IsLargeBlock(const void* p) {
    return g_state.largeBlocks != nullptr && g_state.largeBlocks->count(p) != 0;
}

LargeHeader* HeaderOf(void* p) {
    return static_cast<LargeHeader*>(p) - 1;
}

void* AllocateLocked(size_t size, bool zero) {
    if (size <= kLargestPoolBlock) {
        Pool& pool = PoolForSize(size);
        if (pool.free_list == nullptr) AddChunk(pool);
        void* block = pool.free_list;
        pool.free_list = *static_cast<void**>(block);
        if (zero) std::memset(block, 0, pool.block_size);
        return block;
    }
    if (size > UINT32_MAX - sizeof(LargeHeader)) return nullptr;
    auto* header = static_cast<LargeHeader*>(HeapAlloc(size + sizeof(LargeHeader)));
    *header = {uint32_t(size), kMark1, kMark2, 0};
    void* block = header + 1;
    if (g_state.largeBlocks == nullptr) g_state.largeBlocks = new std::unordered_set<const void*>();
    g_state.largeBlocks->insert(block);
    g_state.bytesInUse += int64_t(size);
    if (zero) std::memset(block, 0, size);
    return block;
}

void ReleaseLocked(void* p) {
    if (Pool* pool = PoolContaining(p)) {
        *static_cast<void**>(p) = pool->free_list;
        pool->free_list = p;
        return;
    }
    if (IsLargeBlock(p)) {
        g_state.largeBlocks->erase(p);
        LargeHeader* header = HeaderOf(p);
        g_state.bytesInUse -= int64_t(header->size);
        std::free(header);
        return;
    }
    std::free(p);
}

void DebugBreakIfAttached() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return;
    char line[256];
    long tracer = 0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
    std::fclose(status);
    if (tracer != 0) std::raise(SIGTRAP);
}

// ---- Memory log ----

void FlushLog() {
    if (g_state.logFill == 0) return;
    if (std::FILE* file = std::fopen(g_state.logFileName, "ab")) {
        std::fwrite(g_state.logBuffer, 1, g_state.logFill, file);
        std::fclose(file);
    }
    g_state.logFill = 0;
}

void WriteLog(const void* data, size_t count) {
    if (g_state.logFill + count >= kLogBufferSize) FlushLog();
    std::memcpy(g_state.logBuffer + g_state.logFill, data, count);
    g_state.logFill += count;
}

void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

void WriteRecord(const char tag[4], const void* payload, size_t length) {
    uint8_t head[8];
    std::memcpy(head, tag, 4);
    PutU32(head + 4, uint32_t(length));
    WriteLog(head, sizeof(head));
    if (length != 0) WriteLog(payload, length);
}

bool PayloadAppend(const void* data, size_t count) {
    if (g_state.payloadFill + count > kPayloadSize) {
        base_log("block too big (> 16384 bytes)\n");
        return false;
    }
    std::memcpy(g_state.payload + g_state.payloadFill, data, count);
    g_state.payloadFill += count;
    return true;
}

void PayloadU32(uint32_t value) {
    uint8_t bytes[4];
    PutU32(bytes, value);
    PayloadAppend(bytes, 4);
}

void PayloadU64(uint64_t value) {
    PayloadU32(uint32_t(value));
    PayloadU32(uint32_t(value >> 32));
}

void ForgetNames() {
    if (g_state.nameTable == nullptr) return;
    for (uint32_t p = 0; p < g_state.nameTable->capacity; ++p)
        if (g_state.nameTable->at(int(p)).hash != 0)
            std::free(const_cast<char*>(g_state.nameTable->at(int(p)).key));
    g_state.nameTable->clear();
    g_state.nextNameId = 0;
}

// The name's id; a new name gets the next id and its NAME record at once.
int32_t NameId(const char* name) {
    if (name == nullptr) return -1;
    if (g_state.nameTable == nullptr) g_state.nameTable = new SlotMap(8);
    if (const int32_t* id = g_state.nameTable->find_value(name)) return *id;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(HeapAlloc(length + 1));
    std::memcpy(copy, name, length + 1);
    const int32_t id = g_state.nextNameId++;
    g_state.nameTable->insert(copy, id);
    WriteRecord("NAME", name, length);
    return id;
}

int32_t AllocationNameId() {
    if (!IsMainThread()) return -1;
    if (g_state.context.current_builtin != nullptr)
        if (const char* builtin = g_state.context.current_builtin()) return NameId(builtin);
    if (g_state.nameDepth >= 1 && g_state.nameDepth < kNameStackSize)
        return NameId(g_state.nameStack[g_state.nameDepth]);
    return -1;
}

void LogAllocation(const void* block, size_t size) {
    if (!g_state.logging || g_state.inLog || block == nullptr) return;
    g_state.inLog = true;
    if (g_state.payload == nullptr) g_state.payload = static_cast<uint8_t*>(HeapAlloc(kPayloadSize));
    g_state.payloadFill = 0;
    // The address field holds the full 64-bit address.
    PayloadU64(reinterpret_cast<uintptr_t>(block));
    PayloadU64(size);
    PayloadU32(uint32_t(AllocationNameId()));
    int frames = 0;
    if (IsMainThread() && g_state.context.call_stack != nullptr)
        frames = g_state.context.call_stack(g_state.frameNames, g_state.frameLines, kMaxLoggedFrames);
    if (frames < 0) frames = 0;
    if (frames > kMaxLoggedFrames) frames = kMaxLoggedFrames;
    PayloadU32(uint32_t(frames));
    for (int i = 0; i < frames; ++i) {
        PayloadU32(uint32_t(NameId(g_state.frameNames[i])));
        PayloadU32(uint32_t(g_state.frameLines[i]));
    }
    WriteRecord("ALLC", g_state.payload, g_state.payloadFill);
    g_state.inLog = false;
}

void LogFree(const void* block) {
    if (!g_state.logging || g_state.inLog) return;
    g_state.inLog = true;
    uint8_t payload[8];
    const uint64_t address = reinterpret_cast<uintptr_t>(block);
    PutU32(payload, uint32_t(address));
    PutU32(payload + 4, uint32_t(address >> 32));
    WriteRecord("FREE", payload, sizeof(payload));
    g_state.inLog = false;
}

// Runs before every other static initialiser of the engine.
struct MemoryInstaller {
    MemoryInstaller() { MemInit(); }
};
__attribute__((init_priority(101))) MemoryInstaller g_installer;

}  // namespace

void* MemAlloc(size_t size, const char*, int, bool zero) {
    if (size == 0) return nullptr;
    CMutexLock lock(ManagerLock());
    void* block = AllocateLocked(size, zero);
    LogAllocation(block, size);
    return block;
}

void MemFree(void* p) {
    if (p == nullptr) return;
    CMutexLock lock(ManagerLock());
    LogFree(p);
    ReleaseLocked(p);
}

void* MemRealloc(void* p, size_t size, const char* file, int line) {
    if (p == nullptr) return size == 0 ? nullptr : MemAlloc(size, file, line, true);
    CMutexLock lock(ManagerLock());
    size_t capacity = 0;
    if (Pool* pool = PoolContaining(p)) {
        capacity = pool->block_size;
    } else if (IsLargeBlock(p)) {
        capacity = HeaderOf(p)->size;
    } else {
        base_log("Why are we reallocing a block that we didn't alloc?!\n");
        DebugBreakIfAttached();
        return nullptr;
    }
    if (capacity >= size) return p;
    void* grown = MemAlloc(size, file, line, true);
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, p, capacity);
    MemFree(p);
    return grown;
}

void* MemReallocInPlace(void** p, size_t size, const char* file, int line) {
    *p = MemRealloc(*p, size, file, line);
    return *p;
}

bool MemIsAllocated(const void* p) {
    if (p == nullptr) return false;
    CMutexLock lock(ManagerLock());
    return IsLargeBlock(p);
}

void MemReportTotal() {
    int64_t total;
    {
        CMutexLock lock(ManagerLock());
        total = g_state.bytesInUse;
    }
    base_log("Total memory used = %d(0x%08lx) bytes\n", int(total), (unsigned long)total);
}

int MemLog_PushName(const char* name) {
    if (g_MainThreadTlsSlot < 0) return -1;
    if (!IsMainThread()) return 0;
    ++g_state.nameDepth;
    if (g_state.nameDepth < kNameStackSize) g_state.nameStack[g_state.nameDepth] = name;
    return g_state.nameDepth;
}

void MemLog_PopName() {
    if (IsMainThread() && g_state.nameDepth > 0) --g_state.nameDepth;
}

void MemLog_Event(const char* format, ...) {
    CMutexLock lock(ManagerLock());
    if (!g_state.logging || g_state.inLog) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_state.inLog = true;
    WriteRecord("EVNT", text, std::strlen(text));
    g_state.inLog = false;
}

void MemLog_SetContext(const MemLogContext& context) {
    CMutexLock lock(ManagerLock());
    g_state.context = context;
}

bool MemLog_Open(const char* file_name) {
    CMutexLock lock(ManagerLock());
    if (g_state.logging) MemLog_Close();
    std::snprintf(g_state.logFileName, sizeof(g_state.logFileName), "%s", file_name);
    std::FILE* file = std::fopen(g_state.logFileName, "wb");
    if (file == nullptr) return false;
    std::fclose(file);
    if (g_state.logBuffer == nullptr) g_state.logBuffer = static_cast<uint8_t*>(HeapAlloc(kLogBufferSize));
    g_state.logFill = 0;
    ForgetNames();
    g_state.logging = true;
    return true;
}

void MemLog_Reset() {
    CMutexLock lock(ManagerLock());
    MemLog_Close();
    ForgetNames();
    g_state.nameDepth = 0;
    g_state.context = MemLogContext{};
}

void MemLog_Close() {
    CMutexLock lock(ManagerLock());
    if (!g_state.logging) return;
    FlushLog();
    g_state.logging = false;
}

void MemInit() {
    const char* option = std::strstr(RawCommandLine(), "-memlog ");
    if (option != nullptr) {
        const char* name = option + 8;
        size_t length = 0;
        while (name[length] != '\0' && name[length] != ' ' && length < 2047) ++length;
        char file_name[2048];
        std::memcpy(file_name, name, length);
        file_name[length] = '\0';
        if (MemLog_Open(file_name)) std::atexit(MemLog_Close);
    }
    ManagerLock();
}
