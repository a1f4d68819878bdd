#pragma once
// Arrays for the debugger. The debugger names an array by the address its values carry; an
// address is followed only when it names an array that a game value holds now (variables of
// instances, the global object and script objects, data structures, the running code's locals
// and arguments, and arrays inside those).

#include <cstdint>

class IBuffer;
struct SharedArray;

// The most rows one array reply sends.
constexpr int32_t kDebugArrayRows = 10;

// The live array at the address, or null.
SharedArray* debug_find_array(uint64_t address);
// u64 address, u32 row count (0 when not a live array), u32 first row, u32 rows sent, then each
// row sent as u32 length and its values. A negative first row sends every row when there are at
// most 10, else none.
void debug_write_array(IBuffer* buffer, uint64_t address, int32_t first_row);
