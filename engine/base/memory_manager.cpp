/*
 * Allocates and frees memory for the engine, with an optional binary log of each request. Sizes up
 * to 256 bytes come from free lists of fixed-size pool blocks cut from chunks; larger ones are
 * heap blocks with a header in front, listed in a set. A free finds out by address which kind it
 * has. The state lives in g_base.memory under one lock, which RequestLock takes per request and
 * MemBatch holds across many. That lock is entered again by nested calls, so CMutex must let its
 * owner re-enter.
 */
#include "engine/base/memory_manager.h"

#include <pthread.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/base_report.h"
#include "engine/base/base_state.h"
#include "engine/base/mutex.h"
#include "engine/base/process_command_line.h"
#include "engine/base/slot_map.h"
#include "engine/base/thread.h"

namespace {

constexpr uint32_t kMark1 = 0xDEADC0DE;
constexpr uint32_t kMark2 = 0xBAADB00B;
constexpr size_t kLargestPoolBlock = 256;
// Under the address sanitizer each small block is a heap block of its own, of exactly the size asked
// and its class's alignment, so that an overflow or a use after free is reported where the pools
// would hide it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSmallBlocksFromHeap = true;
#else
constexpr bool kSmallBlocksFromHeap = false;
#endif

// Stands directly before a large block's bytes. Its 16 bytes keep the block on the alignment
// malloc gave the header.
struct LargeHeader {
    uint32_t size;
    uint32_t mark1;
    uint32_t mark2;
    uint32_t zero;
};
static_assert(sizeof(LargeHeader) == 16);

// The lock is not deleted, so static destructors that free memory late can still use it.
CMutex& manager_lock() {
    // Outside the record: made once on first use, from whichever thread allocates first.
    static CMutex* lock = new CMutex("MemoryManagerMutex");
    return *lock;
}

// This thread, as batch_owner names it.
uint64_t this_thread_key() {
    return uint64_t(pthread_self());
}

// The manager's lock for a scope, unless a batch of this thread holds it already.
class RequestLock {
public:
    // A relaxed load is enough: the key of this thread can be there only if this thread stored it,
    // and whatever another thread stores differs from it.
    RequestLock() : taken_(g_base.memory.batch_owner.load(std::memory_order_relaxed) != this_thread_key()) {
        if (taken_) manager_lock().mutex_enter();
    }
    ~RequestLock() {
        if (taken_) manager_lock().mutex_leave();
    }
    RequestLock(const RequestLock&) = delete;
    RequestLock& operator=(const RequestLock&) = delete;

private:
    // Remembered so that the destructor leaves the lock exactly when the constructor entered it.
    const bool taken_;
};

void* heap_alloc(size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr) base_out_of_memory(size);
    return p;
}

uint8_t* chunk_area(PoolChunk* chunk) {
    return reinterpret_cast<uint8_t*>(chunk + 1);
}

// The small heap blocks by address, with the size asked.
std::unordered_map<const void*, size_t>& heap_small_blocks() {
    // Outside the record, as the lock: made once on first use.
    static auto* blocks = new std::unordered_map<const void*, size_t>();
    return *blocks;
}

// Takes the first pool that fits, so pools must stand in ascending block size. The scan has no end
// test: callers must keep size within kLargestPoolBlock.
MemoryPool& pool_for_size(size_t size) {
    MemoryPool* pool = g_base.memory.pools;
    while (pool->block_size < size) ++pool;
    return *pool;
}

void add_chunk(MemoryPool& pool) {
    auto* chunk = static_cast<PoolChunk*>(heap_alloc(sizeof(PoolChunk) + pool.area_size));
    std::memset(chunk_area(chunk), 0x78, pool.area_size);
    chunk->previous = pool.chunks;
    pool.chunks = chunk;
    const uintptr_t start = reinterpret_cast<uintptr_t>(chunk_area(chunk));
    // Rounds up to a multiple of the block size, which must be a power of two for the mask: with
    // 64-byte blocks, a start of 0x1010 becomes 0x1040.
    const uintptr_t first = (start + pool.block_size - 1) & ~uintptr_t(pool.block_size - 1);
    // One block is given up to that rounding. With 64-byte blocks in 4096 bytes, 63 are linked,
    // and even a shift of 63 bytes keeps the last one inside the area.
    const size_t count = pool.area_size / pool.block_size - 1;
    // Linked in address order, so the highest block is taken first.
    for (size_t i = 0; i < count; ++i) {
        void* block = reinterpret_cast<void*>(first + i * pool.block_size);
        *static_cast<void**>(block) = pool.free_list;
        pool.free_list = block;
    }
}

bool chunk_holds(PoolChunk* chunk, const MemoryPool& pool, const uint8_t* at) {
    return at >= chunk_area(chunk) && at < chunk_area(chunk) + pool.area_size;
}

// The pool whose chunks hold the block, searched chunk by chunk; the chunk found is the hint.
[[gnu::noinline]] MemoryPool* pool_searched(const uint8_t* at) {
    MemoryManagerState& m = g_base.memory;
    for (MemoryPool& pool : m.pools)
        for (PoolChunk* chunk = pool.chunks; chunk != nullptr; chunk = chunk->previous)
            if (chunk_holds(chunk, pool, at)) {
                // Chunk and pool are stored as a pair, since the hint test needs the pool's
                // area_size to bound the chunk.
                m.last_chunk = chunk;
                m.last_pool = &pool;
                return &pool;
            }
    return nullptr;
}

// The hint's chunk tried inline first.
[[gnu::always_inline]] inline MemoryPool* pool_containing(const void* p) {
    const auto* at = static_cast<const uint8_t*>(p);
    const MemoryManagerState& m = g_base.memory;
    if (m.last_chunk != nullptr && chunk_holds(m.last_chunk, *m.last_pool, at)) return m.last_pool;
    return pool_searched(at);
}

// Asks the set instead of reading the marks, because the bytes before an unknown pointer may not
// be readable.
bool is_large_block(const void* p) {
    return g_base.memory.large_blocks != nullptr && g_base.memory.large_blocks->count(p) != 0;
}

LargeHeader* header_of(void* p) {
    return static_cast<LargeHeader*>(p) - 1;
}

// The usable size of a small block the manager made (its class, or the size asked when small blocks
// come from the heap); 0 for any other pointer.
size_t small_block_capacity(const void* p) {
    if (kSmallBlocksFromHeap) {
        const auto found = heap_small_blocks().find(p);
        return found != heap_small_blocks().end() ? found->second : 0;
    }
    const MemoryPool* pool = pool_containing(p);
    return pool != nullptr ? pool->block_size : 0;
}

void* allocate_locked(size_t size, bool zero) {
    if (size <= kLargestPoolBlock && kSmallBlocksFromHeap) {
        void* block = nullptr;
        // posix_memalign wants a power of two that is a multiple of the pointer size, so each
        // pool's block_size has to be one.
        if (posix_memalign(&block, pool_for_size(size).block_size, size) != 0) base_out_of_memory(size);
        heap_small_blocks()[block] = size;
        if (zero) std::memset(block, 0, size);
        return block;
    }
    if (size <= kLargestPoolBlock) {
        MemoryPool& pool = pool_for_size(size);
        if (pool.free_list == nullptr) add_chunk(pool);
        void* block = pool.free_list;
        // A free block holds the link to the next one in its first bytes, so the list needs no
        // memory of its own.
        pool.free_list = *static_cast<void**>(block);
        // Clears the whole block and not just the size asked, because MemRealloc may later let the
        // caller use the rest without touching it.
        if (zero) std::memset(block, 0, pool.block_size);
        return block;
    }
    // The header keeps the size in 32 bits, so requests above 4294967279 bytes (UINT32_MAX less
    // 16) get null.
    if (size > UINT32_MAX - sizeof(LargeHeader)) return nullptr;
    auto* header = static_cast<LargeHeader*>(heap_alloc(size + sizeof(LargeHeader)));
    *header = {uint32_t(size), kMark1, kMark2, 0};
    void* block = header + 1;
    if (g_base.memory.large_blocks == nullptr)
        g_base.memory.large_blocks = new std::unordered_set<const void*>();
    g_base.memory.large_blocks->insert(block);
    // Counts the size asked for large blocks, without the header; pool blocks are not added.
    g_base.memory.bytes_in_use += int64_t(size);
    if (zero) std::memset(block, 0, size);
    return block;
}

// A block of no pool: a large block or one from the heap.
[[gnu::noinline]] void release_outside_pools(void* p) {
    if (kSmallBlocksFromHeap && heap_small_blocks().erase(p) != 0) {
        std::free(p);
        return;
    }
    if (is_large_block(p)) {
        g_base.memory.large_blocks->erase(p);
        // The heap knows the block by its header's address, so that is what must be freed, after
        // its size has been read.
        LargeHeader* header = header_of(p);
        g_base.memory.bytes_in_use -= int64_t(header->size);
        std::free(header);
        return;
    }
    // A pointer the manager has no record of is passed on as a plain malloc block.
    std::free(p);
}

// p must be the start of a block, since the free-list link is written there. The block freed last
// is the first to be handed out again.
void release_locked(void* p) {
    if (MemoryPool* pool = kSmallBlocksFromHeap ? nullptr : pool_containing(p)) {
        *static_cast<void**>(p) = pool->free_list;
        pool->free_list = p;
        return;
    }
    release_outside_pools(p);
}

// TracerPid is nonzero while a debugger is attached. Without one, SIGTRAP would by default end the
// process, so it is not raised.
void debug_break_if_attached() {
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

void flush_log() {
    // The file is opened to append and closed for each flush. If it cannot be opened the buffered
    // bytes are dropped, because write_log relies on an empty buffer afterwards.
    if (g_base.memory.log_fill == 0) return;
    if (std::FILE* file = std::fopen(g_base.memory.log_file_name, "ab")) {
        std::fwrite(g_base.memory.log_buffer, 1, g_base.memory.log_fill, file);
        std::fclose(file);
    }
    g_base.memory.log_fill = 0;
}

// A piece is not split, so it must fit the buffer once that has been emptied.
void write_log(const void* data, size_t count) {
    if (g_base.memory.log_fill + count >= kMemoryLogBufferSize) flush_log();
    std::memcpy(g_base.memory.log_buffer + g_base.memory.log_fill, data, count);
    g_base.memory.log_fill += count;
}

// Lowest byte first whatever the machine's order: 0x12345678 is stored as 78 56 34 12.
void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// A record is a 4-byte tag without terminator, the payload length in 4 bytes, then the payload.
void write_record(const char tag[4], const void* payload, size_t length) {
    uint8_t head[8];
    std::memcpy(head, tag, 4);
    PutU32(head + 4, uint32_t(length));
    write_log(head, sizeof(head));
    if (length != 0) write_log(payload, length);
}

bool payload_append(const void* data, size_t count) {
    if (g_base.memory.payload_fill + count > kMemoryLogPayloadSize) {
        base_log("block too big (> 16384 bytes)\n");
        return false;
    }
    std::memcpy(g_base.memory.payload + g_base.memory.payload_fill, data, count);
    g_base.memory.payload_fill += count;
    return true;
}

void payload_u32(uint32_t value) {
    uint8_t bytes[4];
    PutU32(bytes, value);
    payload_append(bytes, 4);
}

void payload_u64(uint64_t value) {
    payload_u32(uint32_t(value));
    payload_u32(uint32_t(value >> 32));
}

// The table's keys are copies made by name_id, so they are freed before the slots are cleared;
// hash 0 marks an empty slot. Ids restart at 0.
void forget_names() {
    if (g_base.memory.name_table == nullptr) return;
    for (uint32_t p = 0; p < g_base.memory.name_table->capacity; ++p)
        if (g_base.memory.name_table->at(int(p)).hash != 0)
            std::free(const_cast<char*>(g_base.memory.name_table->at(int(p)).key));
    g_base.memory.name_table->clear();
    g_base.memory.next_name_id = 0;
}

// The name's id; a new name gets the next id and its NAME record at once.
int32_t name_id(const char* name) {
    if (name == nullptr) return -1;
    if (g_base.memory.name_table == nullptr) g_base.memory.name_table = new SlotMap(8);
    if (const int32_t* id = g_base.memory.name_table->find_value(name)) return *id;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(heap_alloc(length + 1));
    std::memcpy(copy, name, length + 1);
    const int32_t id = g_base.memory.next_name_id++;
    g_base.memory.name_table->insert(copy, id);
    // The record holds no id: a reader gets it by counting, the first NAME being 0, the second 1.
    // It reaches the log ahead of the ALLC record that uses it, as that one is still being
    // gathered in the payload.
    write_record("NAME", name, length);
    return id;
}

// A running built-in goes before the pushed names. The name stack is kept for the main thread
// alone, so other threads get -1, as does a depth beyond the stack's size.
int32_t allocation_name_id() {
    if (!is_main_thread()) return -1;
    if (g_base.memory.context.current_builtin != nullptr)
        if (const char* builtin = g_base.memory.context.current_builtin()) return name_id(builtin);
    if (g_base.memory.name_depth >= 1 && g_base.memory.name_depth < kMemoryLogNameStackSize)
        return name_id(g_base.memory.name_stack[g_base.memory.name_depth]);
    return -1;
}

void log_allocation(const void* block, size_t size) {
    if (!g_base.memory.logging || g_base.memory.in_log || block == nullptr) return;
    // Allocations made by the context's callbacks come back here through MemAlloc; the flag leaves
    // them unlogged and keeps them from overwriting the payload being filled.
    g_base.memory.in_log = true;
    if (g_base.memory.payload == nullptr)
        g_base.memory.payload = static_cast<uint8_t*>(heap_alloc(kMemoryLogPayloadSize));
    g_base.memory.payload_fill = 0;
    // The address field holds the full 64-bit address.
    payload_u64(reinterpret_cast<uintptr_t>(block));
    payload_u64(size);
    payload_u32(uint32_t(allocation_name_id()));
    int frames = 0;
    if (is_main_thread() && g_base.memory.context.call_stack != nullptr)
        frames = g_base.memory.context.call_stack(g_base.memory.frame_names, g_base.memory.frame_lines,
                                                  kMemoryLogMaxFrames);
    if (frames < 0) frames = 0;
    if (frames > kMemoryLogMaxFrames) frames = kMemoryLogMaxFrames;
    // Up to here the payload has 8+8+4+4 = 24 bytes and each frame adds 8, so three frames make
    // 48.
    payload_u32(uint32_t(frames));
    for (int i = 0; i < frames; ++i) {
        payload_u32(uint32_t(name_id(g_base.memory.frame_names[i])));
        payload_u32(uint32_t(g_base.memory.frame_lines[i]));
    }
    write_record("ALLC", g_base.memory.payload, g_base.memory.payload_fill);
    g_base.memory.in_log = false;
}

void log_free(const void* block) {
    if (!g_base.memory.logging || g_base.memory.in_log) return;
    g_base.memory.in_log = true;
    uint8_t payload[8];
    const uint64_t address = reinterpret_cast<uintptr_t>(block);
    PutU32(payload, uint32_t(address));
    PutU32(payload + 4, uint32_t(address >> 32));
    write_record("FREE", payload, sizeof(payload));
    g_base.memory.in_log = false;
}

// Runs before every other static initialiser of the engine.
struct MemoryInstaller {
    MemoryInstaller() { MemInit(); }
};
// Priorities up to 100 are reserved for the implementation, which makes 101 the earliest a program
// may use.
__attribute__((init_priority(101))) MemoryInstaller g_installer;

}  // namespace

// Null comes back for size 0 and for sizes the large header cannot express. The source location is
// accepted but not used.
void* MemAlloc(size_t size, const char*, int, bool zero) {
    if (size == 0) return nullptr;
    const RequestLock lock;
    void* block = allocate_locked(size, zero);
    log_allocation(block, size);
    return block;
}

void MemFree(void* p) {
    if (p == nullptr) return;
    const RequestLock lock;
    log_free(p);
    release_locked(p);
}

// Never shrinks: a size within the capacity, 0 included, returns p as it is. Growing from 256 to
// 512 bytes moves a pool block to a large one, copies 256 bytes and leaves the other 256 zero. If
// the new block cannot be had, null is returned and p stays valid.
void* MemRealloc(void* p, size_t size, const char* file, int line) {
    if (p == nullptr) return size == 0 ? nullptr : MemAlloc(size, file, line, true);
    const RequestLock lock;
    size_t capacity = small_block_capacity(p);
    if (capacity == 0 && is_large_block(p)) capacity = header_of(p)->size;
    if (capacity == 0) {
        base_log("Why are we reallocing a block that we didn't alloc?!\n");
        debug_break_if_attached();
        return nullptr;
    }
    if (capacity >= size) return p;
    void* grown = MemAlloc(size, file, line, true);
    if (grown == nullptr) return nullptr;
    // Copies the full capacity, because a pool block does not record how much of it was asked for.
    std::memcpy(grown, p, capacity);
    MemFree(p);
    return grown;
}

void* MemReallocInPlace(void** p, size_t size, const char* file, int line) {
    *p = MemRealloc(*p, size, file, line);
    return *p;
}

// Answers for large blocks; a pointer into a pool gives false.
bool MemIsAllocated(const void* p) {
    if (p == nullptr) return false;
    const RequestLock lock;
    return is_large_block(p);
}

void MemReportTotal() {
    int64_t total;
    {
        CMutexLock lock(manager_lock());
        total = g_base.memory.bytes_in_use;
    }
    base_log("Total memory used = %d(0x%08lx) bytes\n", int(total), (unsigned long)total);
}

// Nested batches just raise the depth, and the outermost one holds the lock. A batch must end on
// the thread that began it.
MemBatch::MemBatch() {
    MemoryManagerState& memory = g_base.memory;
    if (memory.batch_owner.load(std::memory_order_relaxed) != this_thread_key()) {
        manager_lock().mutex_enter();
        memory.batch_owner.store(this_thread_key(), std::memory_order_relaxed);
    }
    ++memory.batch_depth;
}

MemBatch::~MemBatch() {
    MemoryManagerState& memory = g_base.memory;
    if (--memory.batch_depth > 0) return;
    // Cleared while the lock is still held; done after leaving, it could wipe out the owner
    // another thread had just stored.
    memory.batch_owner.store(0, std::memory_order_relaxed);
    manager_lock().mutex_leave();
}

// Keeps the pointer and not a copy, so the name must outlive its pop. Depth goes on counting past
// the stack's size, so that pops still pair with pushes.
int MemLog_PushName(const char* name) {
    if (g_base.thread.main_slot < 0) return -1;
    if (!is_main_thread()) return 0;
    ++g_base.memory.name_depth;
    if (g_base.memory.name_depth < kMemoryLogNameStackSize)
        g_base.memory.name_stack[g_base.memory.name_depth] = name;
    return g_base.memory.name_depth;
}

void MemLog_PopName() {
    if (is_main_thread() && g_base.memory.name_depth > 0) --g_base.memory.name_depth;
}

void MemLog_Event(const char* format, ...) {
    CMutexLock lock(manager_lock());
    if (!g_base.memory.logging || g_base.memory.in_log) return;
    // Longer event texts are cut to 511 characters.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_base.memory.in_log = true;
    write_record("EVNT", text, std::strlen(text));
    g_base.memory.in_log = false;
}

// Under the lock because log_allocation calls these functions while holding it.
void MemLog_SetContext(const MemLogContext& context) {
    CMutexLock lock(manager_lock());
    g_base.memory.context = context;
}

bool MemLog_Open(const char* file_name) {
    CMutexLock lock(manager_lock());
    // The old log must be closed before its name is overwritten, since flush_log writes to
    // log_file_name.
    if (g_base.memory.logging) MemLog_Close();
    // A path too long to hold is refused, not cut to another file's.
    if (std::strlen(file_name) >= sizeof(g_base.memory.log_file_name)) return false;
    std::snprintf(g_base.memory.log_file_name, sizeof(g_base.memory.log_file_name), "%s", file_name);
    // Creates or empties the file and shows early whether it can be written; flushes append to it
    // later.
    std::FILE* file = std::fopen(g_base.memory.log_file_name, "wb");
    if (file == nullptr) return false;
    std::fclose(file);
    if (g_base.memory.log_buffer == nullptr)
        g_base.memory.log_buffer = static_cast<uint8_t*>(heap_alloc(kMemoryLogBufferSize));
    g_base.memory.log_fill = 0;
    // Each file needs its own NAME records, so names known from an earlier log are forgotten.
    forget_names();
    g_base.memory.logging = true;
    return true;
}

void MemLog_Reset() {
    CMutexLock lock(manager_lock());
    MemLog_Close();
    forget_names();
    g_base.memory.name_depth = 0;
    g_base.memory.context = MemLogContext{};
}

// Does nothing when no log is open, so the call registered with atexit may follow an explicit one.
// The buffer is kept for the next log.
void MemLog_Close() {
    CMutexLock lock(manager_lock());
    if (!g_base.memory.logging) return;
    flush_log();
    g_base.memory.logging = false;
}

void MemInit() {
    const char* file_name = raw_command_line_value("-memlog");
    if (file_name != nullptr && MemLog_Open(file_name)) std::atexit(MemLog_Close);
    // Makes the lock during start-up when no log was opened, instead of leaving it to the first
    // allocation.
    manager_lock();
}
