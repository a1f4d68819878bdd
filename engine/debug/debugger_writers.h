#pragma once
// What the debugger link sends: numbers, texts and values in the link's byte layouts (all
// little-endian), the contents of data structures in ranges of at most 50 items, and the
// snapshot sections (variables, instances, the interpreter's frames). Each writer appends at the
// buffer's position.
//
// Code is named on the wire by a code address: the routine's code index in the high 32 bits and
// a byte offset in the low 32 bits (never a memory address), so a debugger that adds an
// instruction's offset to a routine's address names that instruction.

#include <cstdint>

#include "engine/code/script_value.h"

class IBuffer;
class VQObjectBase;
class CInstance;
class VMBuffer;
struct VmFrameView;

// The most items one data-structure range sends.
constexpr int32_t kDebugRangeItems = 50;
// The most grid cells a request without a start column sends.
constexpr int32_t kDebugGridCells = 400;
// The answer for an index that names no structure.
constexpr uint32_t kDebugMissing = 0xFFFFFFFFu;
// Key bases of variable entries.
constexpr int32_t kDebugInstanceKeyBase = 100000;
constexpr int32_t kDebugLocalKeyBase = 200000;

void debug_write_u32(IBuffer* buffer, uint32_t value);
void debug_write_s32(IBuffer* buffer, int32_t value);
void debug_write_u16(IBuffer* buffer, uint16_t value);
void debug_write_f32(IBuffer* buffer, float value);
void debug_write_f64(IBuffer* buffer, double value);
void buffer_write_u64(IBuffer* buffer, uint32_t low, uint32_t high);
void debug_write_u64(IBuffer* buffer, uint64_t value);
// Overwrites a u32 already written at the offset (the position stays).
void debug_patch_u32(IBuffer* buffer, int32_t offset, uint32_t value);

// u32 length + 1, the bytes and a 0; a null text goes as "<null>".
void debug_write_string(IBuffer* buffer, const char* text);
// The kind word, then the payload its kind carries.
void debug_write_value(IBuffer* buffer, const ScriptValue* value);

// The code address of an offset in a routine of the code table (0 for a routine outside it), and
// back: false when the address names no instruction start of a routine.
uint64_t debug_code_address(const VMBuffer* buffer, uint32_t offset);
bool debug_code_at(uint64_t address, VMBuffer** buffer, uint32_t* offset);

// The range header; `start` becomes 0 when negative. The number of items that follow.
int32_t debug_write_range(IBuffer* buffer, int32_t total, int32_t* start);
void debug_write_ds_list(IBuffer* buffer, int32_t index, int32_t start);
void debug_write_ds_map(IBuffer* buffer, int32_t index, int32_t start);
void debug_write_ds_stack(IBuffer* buffer, int32_t index, int32_t start);
void debug_write_ds_queue(IBuffer* buffer, int32_t index, int32_t start);
void debug_write_ds_priority(IBuffer* buffer, int32_t index, int32_t start);
void debug_write_ds_grid(IBuffer* buffer, int32_t index, int32_t start_column);
// The slot counts of the list, stack, map, queue, priority and grid tables.
void debug_write_ds_counts(IBuffer* buffer);

// Counted lists of variable entries (s32 key, value), unset slots left out; count 0 when the flag
// is off.
void debug_write_slots(IBuffer* buffer, const VQObjectBase* object, bool flag, int32_t key_base);
void debug_write_instance_variables(IBuffer* buffer, const CInstance* instance, bool flag, int32_t key_base);
void debug_write_globals(IBuffer* buffer, bool flag);
// Counted list of the script object's named members (internal ones included): the name as text,
// then the value its own-property lookup gives.
void debug_write_object_members(IBuffer* buffer, VQObjectBase* object, bool flag);
// Counted list of (id, object index) over the current room's active instances.
void debug_write_instance_list(IBuffer* buffer, bool flag);
// Flag clear: u32 0. Flag set: u32 38, the render-state cache's words in its order, the draw
// colour, the draw alpha (0..255) and whether 3-D mode is on.
void debug_write_render_state(IBuffer* buffer, bool flag);
// The instance record: its built-in variables in a fixed order, then its variables.
void debug_write_instance(IBuffer* buffer, CInstance* instance);

// Flag clear: u32 0. Flag set: s32 the number of texture records, and when there are any, s32 the
// application surface's id and a counted list of the surface ids.
void debug_write_texture_and_surface_ids(IBuffer* buffer, bool flag);
// A texture (by texture id) or a surface (by surface id) with its pixels: s32 texture id, s32
// surface id (-1 for a texture), u32 width, u32 height, u32 byte count, then width × height
// 0xAARRGGBB pixels row by row; a lone s32 -1 when it does not exist, its pixels cannot be read or
// they would make the reply larger than `room` bytes.
void debug_write_texture_image(IBuffer* buffer, int32_t id, bool texture, int64_t room);

// The current arguments and the records of the frames that called the innermost one; a lone
// 0xFFFFFFFF when the flag is off.
void debug_write_call_records(IBuffer* buffer, const VmFrameView* frames, int32_t count, bool flag);
// The innermost frame with its self, locals and call records (a u64 of all ones without a
// running frame). `at_breakpoint`: the frame's position is the instruction being executed.
void debug_write_frame(IBuffer* buffer, uint32_t flags, bool at_breakpoint);

// Text captured for the debugger: dropped whole when it does not fit the 32768-byte block.
void debug_output_append(const char* text);
// Writes the captured text and empties it.
void debug_write_output_text(IBuffer* buffer);
void debug_output_reset();

// Writes the pending message of debug_set_pending_message (an empty text when there is none) and
// clears it.
void debug_write_pending_message(IBuffer* buffer);
