#pragma once
// The engine's one allocator. Every request names the caller's source file and line.
// Requests up to 256 bytes come from six block pools (8 to 256 bytes, no header); larger ones are
// general-heap blocks behind a 16-byte header {size, 0xDEADC0DE, 0xBAADB00B, 0}.
// "-memlog <file>" writes a log of NAME, ALLC, FREE and EVNT records.

#include <cstddef>
#include <cstdint>

#include "engine/base/memory_log_context.h"

// size 0 gives null; zero clears the block.
void* MemAlloc(size_t size, const char* file, int line, bool zero);
// Null is ignored; a pointer not made by the manager goes to the general heap's free.
void MemFree(void* p);
// Never shrinks; growth is zero-filled. A pointer not made by the manager gives null.
void* MemRealloc(void* p, size_t size, const char* file, int line);
void* MemReallocInPlace(void** p, size_t size, const char* file, int line);
// True for a live large block of the manager (pool blocks answer false).
bool MemIsAllocated(const void* p);
// "Total memory used = ..." (bytes in live large blocks) through the base log.
void MemReportTotal();

// Holds the manager's lock for its life, so that a mass removal frees its blocks under one lock:
// this thread's requests inside it take no lock of their own, other threads' wait for its end.
// Nests. Nothing inside may wait on another thread.
class MemBatch {
public:
    MemBatch();
    ~MemBatch();
    MemBatch(const MemBatch&) = delete;
    MemBatch& operator=(const MemBatch&) = delete;
};

// Loading-phase names for the log; main thread only. Push returns the new depth (-1 before the
// main-thread mark exists, 0 on other threads).
int MemLog_PushName(const char* name);
void MemLog_PopName();
// An "EVNT" record (at most 511 characters) when logging is on.
void MemLog_Event(const char* format, ...) __attribute__((format(printf, 1, 2)));

void MemLog_SetContext(const MemLogContext& context);

// Static start-up: turns logging on when the command line holds "-memlog <file>".
void MemInit();
// Starts logging to the file (created empty); false when it cannot be created.
bool MemLog_Open(const char* file_name);
// Appends the buffered records to the log file and stops logging.
void MemLog_Close();
// Closes the log and forgets its names, the name stack and the context.
void MemLog_Reset();
