#pragma once
// The engine's one allocator. Every request names the caller's source file and line.

#include <cstddef>

void* MemAlloc(size_t size, const char* file, int line, bool zero);
void MemFree(void* p);
// Never shrinks; growth is zero-filled.
void* MemRealloc(void* p, size_t size, const char* file, int line);
void* MemReallocInPlace(void** p, size_t size, const char* file, int line);
bool MemIsAllocated(const void* p);
