/*
 * Serves one debugger at a time over a loopback TCP socket. Connections are greeted, wait for
 * their login, and the first to complete it becomes the client; its requests pass through
 * serve_request and ProcessDebugPacket into one shared reply buffer. The link is polled once a
 * frame, between instructions of running code, during modal dialogs, and in a loop while the game
 * is held. State lives in g_debug.link, where `serving` prevents re-entry and `defer` holds back
 * requests that follow a step. debugger_link_start must succeed before the rest has any effect.
 */
#include "engine/debug/debugger_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/base/mapped_blocks.h"
#include "engine/base/steady_clock.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_listing.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/data/game_header.h"
#include "engine/debug/debug_state.h"
#include "engine/debug/debugger_arrays.h"
#include "engine/debug/debugger_evaluate.h"
#include "engine/debug/debugger_request.h"
#include "engine/debug/debugger_structure.h"
#include "engine/debug/debugger_writers.h"
#include "engine/debug/frame_profiler.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/window_views.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/networking/socket_layer.h"
#include "engine/networking/vq_socket.h"
#include "engine/object/instance.h"
#include "engine/object/instance_pool.h"
#include "engine/room/room.h"
#include "engine/script_object/js_object.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/ds_tables.h"
#include "platform/dialog/dialog_window.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"
#include "platform/window/video_ready.h"

namespace {

// The second word of a request must have this value, or serve_request has the client dropped.
constexpr uint32_t kRequestHeaderWord = 44;
// Four words: the packet magic, the fixed word above, the whole length in bytes with this header,
// and the command.
constexpr int32_t kRequestHeaderSize = 16;
// Serving waits at most this long for the client while the game is held.
constexpr int kPauseWaitMs = 16;
// Buffers are sent in blocks of this many bytes.
constexpr int64_t kDebugBufferBlock = 1024;

// The ping that announces the link until a debugger logs in: one UDP datagram this often.
constexpr int64_t kPingInterval = 500000;
// A connection that has not logged in this long after it was accepted is closed.
constexpr int64_t kLoginDeadline = 3000000;
// Connections waiting to log in at once; a new one past this closes the oldest.
constexpr size_t kMaxWaiting = 8;
// The login's third word must carry this same number.
constexpr size_t kLoginSize = 16;
// Requests held back by a step, in bytes, past which the connection is closed.
constexpr size_t kMaxDeferredBytes = size_t(kDebuggerMaxRequest);

uint32_t memory_in_use() {
    return uint32_t(instance_pool::memory_in_use() + mapped_block_bytes());
}

void ping() {
    const int64_t now = steady_microseconds();
    // With the last ping at 1,000,000 microseconds, a call at 1,400,000 returns and one at
    // 1,500,000 sends. The time is stored before sending, so a failed send also waits out the
    // interval.
    if (now - g_debug.link.last_ping < kPingInterval) return;
    g_debug.link.last_ping = now;
    OutputConsole.Output("PingIP %s Port:%d\n", g_debug.link.ping_address.c_str(),
                         int(ntohs(g_debug.link.ping_to.sin_port)));
    if (g_debug.link.ping_fd < 0) return;
    const ssize_t sent =
        sendto(g_debug.link.ping_fd, "PVX:Ping", 8, MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&g_debug.link.ping_to), sizeof g_debug.link.ping_to);
    DebugConsole.Output("---sent= %d\n", int(sent));
}

// May be called with no ping running; only an open descriptor is closed, and it is then set to -1
// so that it is not closed twice.
void ping_stop() {
    if (g_debug.link.ping_fd >= 0) {
        OutputConsole.Output("DebuggerDestroyIPSocket %d\n", g_debug.link.ping_fd);
        close(g_debug.link.ping_fd);
    }
    g_debug.link.ping_fd = -1;
    g_debug.link.state.ping_on = false;
}

// Taking the handler away matters as well as the mode: while set, it is called for every
// instruction.
void end_step() {
    g_debug.link.state.step_mode = -1;
    vm_set_step_handler(nullptr);
}

// Undoes hold_game and drops any step in progress. Profiling stays suspended if a modal dialog is
// still up.
void resume() {
    profiler_suspend(g_debug.link.dialogs > 0);
    g_debug.link.state.paused = false;
    g_debug.link.paused = false;
    end_step();
    window_bring_to_front();
}

// Only sets flags; code is actually held in debug_pause_loop, which serve_inside enters when it
// finds the pause. `state.paused` steers the link itself, while the record's own `paused` is what
// debugger_holds_game reports and can be cleared alone.
void hold_game() {
    profiler_suspend(true);
    g_debug.link.state.paused = true;
    g_debug.link.paused = true;
}

void write_status(IBuffer* reply, DebugRequest& request) {
    // Both fields are read and checked before anything is written or reset, so a short request
    // leaves the statistics and tags as they were.
    const uint32_t echo = request.u32();
    const int32_t flags = request.s32();
    if (request.bad()) return;
    debug_write_u32(reply, g_debug.link.state.paused ? 1 : 0);
    debug_write_u32(reply, echo);
    // Frames of 16000, 17000 and 18000 microseconds give 17000. The sums restart with each status,
    // so the average covers the time since the last one; with no frame counted it is 0 and nothing
    // is divided.
    const int32_t average =
        g_debug.link.state.frame_count > 0
            ? int32_t(g_debug.link.state.frame_time_sum / float(g_debug.link.state.frame_count))
            : 0;
    g_debug.link.state.frame_time_sum = 0;
    g_debug.link.state.frame_count = 0;
    debug_write_s32(reply, average);
    const bool layers = GameHeader().layer_mode;
    if (layers) debug_write_s32(reply, main_loop_pacing().frames_per_second);
    debug_write_u32(reply, memory_in_use());
    debug_write_u64(reply, 0);
    if (layers) {
        debug_write_u16(reply, uint16_t(g_debug.link.tags.size()));
        for (const EventTag& t : g_debug.link.tags) {
            debug_write_u16(reply, t.tag);
            debug_write_string(reply, t.text.c_str());
        }
        // Tags are sent once. Clearing them makes room for new ones and lets the overflow warning
        // appear again.
        g_debug.link.tags.clear();
        g_debug.link.tags_warned = false;
    }
    debug_write_output_text(reply);
    // Bit 0 turns the profiler on and bit 1 turns the main loop's sleep off, so flags 3 does both
    // and flags 0 restores sleeping without profiling. debugger_connected undoes both when the
    // client goes.
    profiler_enable((flags & 1) != 0);
    main_loop_pacing().sleep_enabled = (flags & 2) == 0;
    profiler_write_frames(reply);
}

void write_instances(IBuffer* reply, DebugRequest& request) {
    const int32_t n = request.count(4);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = request.s32();
        // Each id is echoed and followed by 1 and the instance, or by 0 alone when there is none,
        // so the answers stay in step with the request.
        debug_write_u32(reply, uint32_t(id));
        CInstance* instance = id >= 0 ? InstanceStore::find(id) : nullptr;
        if (instance == nullptr) {
            debug_write_u32(reply, 0);
            continue;
        }
        debug_write_u32(reply, 1);
        debug_write_instance(reply, instance);
    }
}

void write_objects(IBuffer* reply, DebugRequest& request) {
    const int32_t n = request.count(8);
    if (request.bad()) return;
    // Only an address of a live script object is ever followed.
    std::unordered_set<uint64_t> live;
    // The set is built once for the request, so each address asked for costs a lookup and not a
    // walk of all objects.
    for (int32_t i = 0; i < JS_ObjectCount(); ++i)
        live.insert(uint64_t(reinterpret_cast<uintptr_t>(JS_ObjectAt(i))));
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t address = request.u64();
        debug_write_u64(reply, address);
        if (address == 0 || live.count(address) == 0) {
            debug_write_u32(reply, 0);
            continue;
        }
        debug_write_u32(reply, 1);
        debug_write_object_members(reply, reinterpret_cast<VQObjectBase*>(uintptr_t(address)), true);
    }
}

void write_state(IBuffer* reply, DebugRequest& request) {
    const int32_t flags = request.s32();
    if (request.bad()) return;
    const uint32_t f = uint32_t(flags);
    debug_write_u32(reply, g_debug.link.state.paused ? 1 : 0);
    // The paused flag just written tells the debugger which layout follows. A running game sends
    // only globals, structure counts and the instance list; a held one adds the frame, output
    // text, render state and textures. The writers' order is the reply's format in both.
    if (!g_debug.link.state.paused) {
        debug_write_globals(reply, (f & 8u) != 0);
        debug_write_ds_counts(reply);
        debug_write_instance_list(reply, (f & 1u) != 0);
        return;
    }
    debug_write_u32(reply, memory_in_use());
    debug_write_u64(reply, 0);
    debug_write_frame(reply, f, g_debug.link.at_breakpoint);
    debug_write_globals(reply, (f & 8u) != 0);
    debug_write_output_text(reply);
    debug_write_ds_counts(reply);
    debug_write_instance_list(reply, (f & 1u) != 0);
    debug_write_render_state(reply, (f & 2u) != 0);
    debug_write_texture_and_surface_ids(reply, (f & 4u) != 0);
    debug_write_pending_message(reply);
}

void write_watches(IBuffer* reply, DebugRequest& request) {
    // A watch id and a code record of at least a name, a size and four counts.
    const int32_t n = request.count(28);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t id = request.u32();
        DebugCodeRecord record;
        if (!debug_read_code_record(request, &record)) return;
        ScriptValue value;
        // The result is not tested: on failure the value holds the text that says so, and that is
        // sent as the watch's value.
        debug_evaluate_code(record, &value);
        debug_write_u32(reply, id);
        debug_write_value(reply, &value);
    }
}

void write_arrays(IBuffer* reply, DebugRequest& request) {
    const int32_t n = request.count(12);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        // Read in a statement of its own because the order in which call arguments are evaluated
        // is not fixed, and the address comes before the row in the request.
        const uint64_t address = request.u64();
        debug_write_array(reply, address, request.s32());
    }
}

void write_textures(IBuffer* reply, DebugRequest& request) {
    const int32_t n = request.count(8);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = request.s32();
        const bool texture = request.u32() != 0;
        // The last argument is the room left in the reply, which shrinks with every image already
        // written.
        debug_write_texture_image(reply, id, texture, int64_t(kDebuggerMaxReply) - reply->m_position);
    }
}

void write_structures(IBuffer* reply, DebugRequest& request) {
    const int32_t n = request.count(12);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t kind = request.u32();
        const int32_t index = request.s32();
        const int32_t start = request.s32();
        debug_write_u32(reply, kind);
        debug_write_u32(reply, uint32_t(index));
        // The start is echoed as 0 when negative, but the writers get it as it came. An unknown
        // kind is answered with these three words alone.
        debug_write_u32(reply, uint32_t(start < 0 ? 0 : start));
        switch (kind) {
            case 0:
                debug_write_ds_list(reply, index, start);
                break;
            case 1:
                debug_write_ds_map(reply, index, start);
                break;
            case 2:
                debug_write_ds_stack(reply, index, start);
                break;
            case 3:
                debug_write_ds_queue(reply, index, start);
                break;
            case 4:
                debug_write_ds_priority(reply, index, start);
                break;
            case 5:
                debug_write_ds_grid(reply, index, start);
                break;
            default:
                break;
        }
    }
}

void write_buffers(IBuffer* reply, DebugRequest& request) {
    const int32_t n = request.count(8);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = request.s32();
        const uint32_t block = request.u32();
        debug_write_u32(reply, uint32_t(index));
        const IBuffer* buffer = buffer_get(index);
        // The reply cannot be copied into itself: writing may make it grow and move the bytes
        // being read. It is answered as missing.
        if (buffer == nullptr || buffer == reply) {
            debug_write_u32(reply, kDebugMissing);
            continue;
        }
        const int64_t size = std::max(buffer->m_size, 0);
        int64_t offset = int64_t(block) * kDebugBufferBlock;
        // A block past the end becomes the last block. For 2500 bytes, block 5 starts at 5120, so
        // the offset becomes 2499 / 1024 * 1024 = 2048 and the length 452. An empty buffer gives
        // offset 0 and length 0. The 64-bit product keeps a large block number from wrapping.
        if (offset >= size) offset = size > 0 ? (size - 1) / kDebugBufferBlock * kDebugBufferBlock : 0;
        const int64_t length = std::clamp<int64_t>(size - offset, 0, kDebugBufferBlock);
        for (int64_t v : {size, int64_t(buffer->m_type), int64_t(buffer->m_alignment),
                          int64_t(buffer->m_position), offset, length})
            debug_write_u32(reply, uint32_t(v));
        if (length > 0) reply->buffer_write_bytes(buffer->m_data + offset, int32_t(length), 1);
    }
}

// The value of a data-structure edit: a text for value type 1, else a real.
bool read_edit_value(DebugRequest& request, ScriptValue* value) {
    const uint32_t type = request.u32();
    if (type != 1) {
        const uint64_t bits = request.u64();
        double d;
        // The eight bytes are the real's bit pattern, not a whole number to convert.
        std::memcpy(&d, &bits, 8);
        *value = ScriptValue(d);
        return !request.bad();
    }
    const std::string text = request.text();
    if (request.bad()) return false;
    text_create(value, text.c_str());
    return true;
}

// Stores a copy of the value in the element the request names; false when there is none.
bool set_structure_element(uint32_t kind, int32_t index, int32_t position, int32_t second,
                           const ScriptValue* value) {
    // The position is checked against the structure's size in each case before it is used.
    // `second` matters only for a grid, where the position is x and it is y.
    switch (kind) {
        case 0: {
            CDS_List* list = ds_list_get(index);
            return list != nullptr && position >= 0 && position < list->size() &&
                   list->replace(position, value);
        }
        case 1: {
            // Held until the value is assigned, so the node found by the walk cannot go away in
            // between. The position counts nodes in the map's own walking order.
            DsLock lock;
            const CDS_Map* map = ds_map_get(index);
            if (map == nullptr || position < 0 || position >= map->size()) return false;
            DsMapNode* node = map->first();
            for (int32_t i = 0; i < position && node != nullptr; ++i) node = map->next(node);
            if (node == nullptr) return false;
            value_assign(&node->value, value);
            return true;
        }
        case 2: {
            const CDS_Stack* stack = ds_stack_get(index);
            if (stack == nullptr || position < 0 || position >= stack->size()) return false;
            // Position 0 is the top of the stack: of 5 values it is the one at index 4.
            value_assign(&stack->values()[stack->size() - 1 - position], value);
            return true;
        }
        case 3: {
            const CDS_Queue* queue = ds_queue_get(index);
            if (queue == nullptr || position < 0 || position >= queue->size()) return false;
            // Position 0 is the head of the queue, the same offset debug_find_array's walk uses.
            value_assign(&queue->values()[queue->head_index() + position], value);
            return true;
        }
        case 4: {
            const CDS_Priority* priority = ds_priority_get(index);
            if (priority == nullptr || position < 0 || position >= priority->size()) return false;
            // Changes the value only; its priority, and so its place in the order, stays.
            value_assign(&priority->values()[position], value);
            return true;
        }
        case 5: {
            CDS_Grid* grid = ds_grid_get(index);
            if (grid == nullptr || !grid->inside(position, second)) return false;
            grid->set_cell(position, second, value);
            return true;
        }
        default:
            return false;
    }
}

void write_structure_edit(IBuffer* reply, DebugRequest& request) {
    const uint32_t kind = request.u32();
    const int32_t index = request.s32();
    const int32_t position = request.s32();
    const int32_t second = request.s32();
    ScriptValue value;
    // The whole request is read before any element is touched, so one that is cut short changes
    // nothing.
    if (!read_edit_value(request, &value)) return;
    debug_write_u32(reply, set_structure_element(kind, index, position, second, &value) ? 1 : 0);
}

// One data command's reply data.
void Debug_ReadCommand(int32_t command, IBuffer* reply, DebugRequest& request) {
    // Each case writes only its data; data_command adds the packet's head and length. The batch
    // command 19 is not handled here, so a batch inside a batch counts as unknown and writes no
    // data.
    switch (command) {
        case 1:
            return write_status(reply, request);
        case 7:
            return write_instances(reply, request);
        case 8:
            return write_objects(reply, request);
        case 10:
            return write_watches(reply, request);
        case 11:
            return write_state(reply, request);
        case 12:
            return write_arrays(reply, request);
        case 13:
            return write_structures(reply, request);
        case 15:
            return debug_write_u32(reply, uint32_t(g_debug.link.state.picked_instance));
        case 16:
            return write_buffers(reply, request);
        case 17:
            return write_structure_edit(reply, request);
        case 18:
            return write_textures(reply, request);
        default:
            DebugConsole.Output("Debug_ReadCommand: unknown command %d\n", command);
            return;
    }
}

// Breakpoints: code address and set flag, and with rooms of layers a condition (a code record).
void set_breakpoints(DebugRequest& request) {
    const bool conditions = GameHeader().layer_mode;
    // The least size of an entry: 8 bytes of address and 4 of flag, and 4 more for the condition's
    // length where conditions are sent.
    const int32_t n = request.count(conditions ? 16 : 12);
    for (int32_t i = 0; i < n && !request.bad(); ++i) {
        const uint64_t address = request.u64();
        const uint32_t set = request.u32();
        std::vector<uint8_t> condition;
        if (conditions) {
            const uint32_t length = request.u32();
            const uint8_t* bytes = request.bytes(length);
            if (bytes == nullptr) return;
            condition.assign(bytes, bytes + length);
            // The condition is parsed once now only to test its form; the bytes are what the
            // breakpoint keeps, and condition_holds parses them at each hit. Length 0 means no
            // condition.
            DebugRequest check(condition.data(), condition.size(), 0);
            DebugCodeRecord record;
            if (length > 0 && !debug_read_code_record(check, &record)) {
                // A condition that is not a whole code record makes the request malformed.
                request.refuse();
                return;
            }
        }
        VMBuffer* buffer = nullptr;
        uint32_t offset = 0;
        if (!debug_code_at(address, &buffer, &offset)) {
            DebugConsole.Output("Debugger: no instruction at code address %016llx\n",
                                static_cast<unsigned long long>(address));
            // An address that names no instruction costs only its own entry; those after it are
            // still applied.
            continue;
        }
        if (set != 0)
            breakpoint_add(buffer, offset, std::move(condition));
        else
            breakpoint_remove(buffer, offset);
    }
}

// The source line of an instruction; -1 for code without source text.
int source_line(const CCode* code, uint32_t offset) {
    if (code == nullptr || code->text.empty()) return -1;
    return debug_info_source_line(code->debug_info, code->text.c_str(), offset, nullptr);
}

void on_step(const CCode* code, const VMBuffer* buffer, uint32_t offset);

// While held: when the left button of mouse device 0 goes down, the first live instance of the
// room whose mask holds the point under the mouse is picked.
void update_pick() {
    // last_left turns the button's state into a press: a button kept down picks once, and the next
    // pick needs a release first.
    const bool held = IO_MouseButtonDown(1, 0);
    if (held == g_debug.link.last_left) return;
    g_debug.link.last_left = held;
    if (!held) return;
    // Cleared before the search, so a click on empty room leaves nothing picked.
    g_debug.link.state.picked_instance = -1;
    if (Run_Room == nullptr) return;
    int x = 0, y = 0;
    window_to_room_coords(window_mouse_get_x_direct(), window_mouse_get_y_direct(), &x, &y);
    for (CInstance* i : Run_Room->active)
        if (i->is_live() && i->collision_point(float(x), float(y), true)) {
            g_debug.link.state.picked_instance = i->id;
            return;
        }
}

// Kind 0 stops at the next line of any code, 1 at the next line not inside a call made from the
// starting line, 2 at the next line of other code no deeper than the start.
void step(DebugRequest& request) {
    const uint32_t kind = request.u32();
    if (request.bad()) return;
    VmFrameView frame{};
    // Records where the step begins, which on_step compares with each later instruction.
    if (vm_frames(&frame, 1) == 1)
        g_debug.link.step = StepStart{frame.code, source_line(frame.code, frame.current), vm_depth()};
    else
        g_debug.link.step =
            StepStart{nullptr, -1, 1};  // the outermost code of the next run is at the start's depth
    // The pause ends without resume(), which would call end_step and bring the window forward.
    // Profiling also stays suspended, since the game is expected to stop again.
    g_debug.link.state.paused = false;
    g_debug.link.paused = false;
    g_debug.link.state.step_mode = int32_t(kind);
    if (g_debug.link.state.step_mode >= 0) vm_set_step_handler(on_step);
    // Requests after the step in the same read must see the game where the step stops, not here,
    // so client_packet queues them from now on.
    g_debug.link.defer = true;
}

void begin_reply(IBuffer* reply, int32_t command) {
    reply->m_position = 0;
    debug_write_u32(reply, kDebuggerPacketMagic);
    // Holds the place of the packet's length, which finish_reply writes at byte 4 once it is
    // known.
    debug_write_u32(reply, 0);
    debug_write_u32(reply, uint32_t(command));
}

bool finish_reply(IBuffer* reply) {
    // An oversized reply fails the request, and serve_request then has the client dropped without
    // sending any of it.
    if (reply->m_position > kDebuggerMaxReply) return false;
    debug_patch_u32(reply, 4, uint32_t(reply->m_position));
    return true;
}

bool data_command(int32_t command, DebugRequest& request, IBuffer* reply) {
    begin_reply(reply, command);
    // Command 19 is a batch: a count, then for each entry its command number and that command's
    // fields, answered in the same order within one packet.
    if (command != 19) {
        Debug_ReadCommand(command, reply, request);
    } else {
        const int32_t n = request.count(4);
        debug_write_u32(reply, uint32_t(n));
        for (int32_t i = 0; i < n && !request.bad(); ++i) {
            const int32_t sub = request.s32();
            debug_write_u32(reply, uint32_t(sub));
            Debug_ReadCommand(sub, reply, request);
            // Tested after each entry so that a long batch stops near the limit, not after all of
            // it was built.
            if (reply->m_position > kDebuggerMaxReply) return false;
        }
    }
    // A writer that met a malformed request just returns with its reply half written; this test
    // keeps such a reply from being sent.
    return !request.bad() && finish_reply(reply);
}

// ---- the connection ----

void drop_client(const char* why) {
    if (g_debug.link.client == nullptr) return;
    if (why != nullptr) DebugConsole.Output("Debugger: %s; connection closed\n", why);
    // Requests still queued belong to this client and must not be served to the next one.
    g_debug.link.deferred.clear();
    g_debug.link.deferred_bytes = 0;
    g_debug.link.client->Close();
    g_debug.link.client.reset();
    // A debugger that leaves must not leave its effects behind: its breakpoints go, a held game
    // runs on, and debugger_connected restores the loop's sleep and stops the profiler.
    if (g_debug.link.connected) {
        breakpoints_clear();
        resume();
        debugger_connected(false);
    }
}

void refuse(int fd) {
    if (send(fd, kRefusal, 6, MSG_NOSIGNAL) != 6) DebugConsole.Output("send error");
}

// Later entries move down by one and references into the list end here, so callers return at once,
// walk backwards or search again by descriptor.
void drop_waiting(size_t index, const char* why) {
    if (why != nullptr) DebugConsole.Output("Debugger: %s; connection closed\n", why);
    g_debug.link.waiting[index].socket->Close();
    g_debug.link.waiting.erase(g_debug.link.waiting.begin() + std::ptrdiff_t(index));
}

// Every connection still waiting to log in is told that another debugger has.
void refuse_waiting() {
    for (WaitingClient& w : g_debug.link.waiting) {
        refuse(w.socket->fd);
        w.socket->Close();
    }
    g_debug.link.waiting.clear();
}

// Carries the wish to close out of the packet callback. read_client acts on it after ReadStream
// has returned; dropping the client inside the callback would destroy the socket whose read is
// still running.
struct ClientRead {
    bool drop = false;
};

// The login as far as it has come could still be the right one.
bool login_so_far_right(const std::vector<uint8_t>& bytes) {
    uint8_t expected[12];
    net_put_word(expected, kLoginWordA);
    net_put_word(expected + 4, kLoginWordB);
    net_put_word(expected + 8, 16);
    // Compares only what has arrived: 5 bytes are checked as 5, and 12 or more as 12. A wrong
    // login is thus turned away at its first wrong byte.
    return std::memcmp(bytes.data(), expected, std::min(bytes.size(), sizeof expected)) == 0;
}

// Reads what the waiting connection sent, never past its login: the first to log in becomes the
// client and the others are refused.
void read_login(size_t index) {
    WaitingClient& w = g_debug.link.waiting[index];
    uint8_t bytes[kLoginSize];
    // Asks for no more than the login still lacks: after 10 bytes, at most 6. Whatever the
    // debugger sends right behind it stays in the socket for the client's ReadStream.
    const ssize_t n = recv(w.socket->fd, bytes, kLoginSize - w.login.size(), MSG_DONTWAIT);
    // Nothing to read just now; the connection goes on waiting until its deadline.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        drop_waiting(index, nullptr);
        return;
    }
    w.login.insert(w.login.end(), bytes, bytes + n);
    if (!login_so_far_right(w.login)) {
        DebugConsole.Output("ERROR: login failed\n");
        drop_waiting(index, nullptr);
        return;
    }
    if (w.login.size() < kLoginSize) return;
    uint8_t answer[12];
    net_put_word(answer, kAnswerWordC);
    net_put_word(answer + 4, kAnswerWordD);
    net_put_word(answer + 8, 12);
    if (w.socket->Send(answer, 12) != 12) {
        drop_waiting(index, nullptr);
        return;
    }
    // The socket moves out and its entry is erased before refuse_waiting runs, because that
    // function uses every entry's socket and this one is now null.
    g_debug.link.client = std::move(w.socket);
    g_debug.link.client->client_state = 2;
    g_debug.link.waiting.erase(g_debug.link.waiting.begin() + std::ptrdiff_t(index));
    refuse_waiting();
    debugger_connected(true);
}

void serve_request(vqSocket* client, const uint8_t* bytes, int32_t length, ClientRead* read) {
    if (length < kRequestHeaderSize || net_word(bytes) != kDebuggerPacketMagic ||
        net_word(bytes + 4) != kRequestHeaderWord || net_word(bytes + 8) != uint32_t(length) ||
        length > kDebuggerMaxRequest) {
        DebugConsole.Output("Debugger: malformed request of %d bytes\n", length);
        read->drop = true;
        return;
    }
    // Emptied first so that a size of 0 afterwards means the command has no answer.
    g_debug.link.reply->m_position = 0;
    // Serving a watch runs game code, which can reach the link again through serve_inside. The
    // flag turns that call away, so the reply being built is not overwritten.
    g_debug.link.serving = true;
    const bool processed = ProcessDebugPacket(bytes, length, g_debug.link.reply.get());
    g_debug.link.serving = false;
    if (!processed) {
        DebugConsole.Output("Debugger: malformed request (command %u)\n", net_word(bytes + 12));
        read->drop = true;
        return;
    }
    const int32_t size = g_debug.link.reply->m_position;
    // Commands such as pause, resume and step leave the reply empty and send nothing. A packet
    // sent in part would put the stream out of step, so the client is dropped.
    if (size > 0 && client->Send(g_debug.link.reply->m_data, size) != size) read->drop = true;
}

void client_packet(vqSocket* client, const uint8_t* bytes, int32_t length, void* context) {
    auto* read = static_cast<ClientRead*>(context);
    // Packets read after one that failed are ignored.
    if (read->drop) return;
    if (g_debug.link.defer) {
        // The bytes are copied into the queue, since they have to outlive this call. The running
        // total bounds what a client can pile up while a step has not stopped.
        g_debug.link.deferred_bytes += size_t(length);
        if (g_debug.link.deferred_bytes > kMaxDeferredBytes) {
            DebugConsole.Output("Debugger: too many requests held back by a step\n");
            read->drop = true;
            return;
        }
        g_debug.link.deferred.emplace_back(bytes, bytes + length);
        return;
    }
    serve_request(client, bytes, length, read);
}

void accept_client() {
    std::string address;
    int32_t peer_port = 0;
    const int fd = g_debug.link.listener->Accept(&address, &peer_port);
    if (fd < 0) return;
    if (g_debug.link.client != nullptr) {
        // One debugger at a time.
        refuse(fd);
        // No vqSocket owns this descriptor yet, so it is shut down and closed by hand.
        shutdown(fd, SHUT_RDWR);
        close(fd);
        return;
    }
    // Connections that never log in make room for new ones, the oldest first.
    if (g_debug.link.waiting.size() >= kMaxWaiting) drop_waiting(0, "too many connections waiting to log in");
    WaitingClient w;
    w.socket = std::make_unique<vqSocket>(fd, 0);
    w.socket->debugger = true;
    w.socket->address = address;
    w.socket->port = peer_port;
    // A client that stops reading must not hold the game for long.
    w.socket->SetTimeouts(1000, 1000);
    w.socket->client_state = 1;
    w.accepted_at = steady_microseconds();
    // The greeting must go out whole before the connection joins the list; its login is read by
    // later polls.
    if (w.socket->Send(reinterpret_cast<const uint8_t*>(kGreeting), kGreetingSize) < kGreetingSize) {
        DebugConsole.Output("Debugger: send error; connection closed\n");
        w.socket->Close();
        return;
    }
    g_debug.link.waiting.push_back(std::move(w));
}

// Reads what the client sent, queued behind the held-back requests while there are any; a client
// that has gone is dropped with its queue.
void read_client(bool behind) {
    // When older requests are still queued, new ones have to line up behind them even though no
    // step holds them, or they would be served out of order.
    g_debug.link.defer = behind;
    ClientRead read;
    const bool any = g_debug.link.client->ReadStream(client_packet, &read);
    if (read.drop)
        drop_client(nullptr);
    else if (!any)
        drop_client(g_debug.link.client->fd < 0 ? "request too large" : nullptr);
}

// Accepts and reads what is pending, waiting up to the time for something to arrive. Hang-ups and
// logins are read before a new connection is accepted, and the listener is answered while requests
// held back by a step wait.
void poll_link(int wait_ms) {
    if (g_debug.link.listener == nullptr) return;
    g_debug.link.defer = false;
    const int64_t now = steady_microseconds();
    // Walks backwards, so that erasing an entry does not make the loop skip the next one.
    for (size_t i = g_debug.link.waiting.size(); i-- > 0;)
        if (now - g_debug.link.waiting[i].accepted_at > kLoginDeadline) drop_waiting(i, "no login in time");
    const bool behind = !g_debug.link.deferred.empty();
    std::vector<pollfd> fds;
    fds.push_back({g_debug.link.listener->fd, POLLIN, 0});
    // poll ignores a descriptor of -1, so the client's place stays at index 1 with or without a
    // client, and the waiting connections start at 2.
    fds.push_back({g_debug.link.client != nullptr ? g_debug.link.client->fd : -1, POLLIN, 0});
    for (const WaitingClient& w : g_debug.link.waiting) fds.push_back({w.socket->fd, POLLIN, 0});
    // With requests already queued there is work to do, so the call does not wait for more to
    // arrive.
    if (poll(fds.data(), nfds_t(fds.size()), behind ? 0 : wait_ms) > 0) {
        constexpr short kReadable = POLLIN | POLLHUP | POLLERR;
        if (g_debug.link.client != nullptr && fds[1].fd >= 0 && (fds[1].revents & kReadable) != 0)
            read_client(behind);
        // Waiting connections in the order they were accepted, matched by their descriptors.
        for (size_t f = 2; f < fds.size(); ++f) {
            if ((fds[f].revents & kReadable) == 0) continue;
            // read_login may erase one entry or, on a completed login, all of them, so indices of
            // the list no longer match those of `fds`.
            for (size_t i = 0; i < g_debug.link.waiting.size(); ++i) {
                if (g_debug.link.waiting[i].socket->fd != fds[f].fd) continue;
                read_login(i);
                break;
            }
        }
        // Done last: a client whose hang-up was read above has already freed its place, and a
        // debugger that reconnects is not refused.
        if ((fds[0].revents & POLLIN) != 0) accept_client();
    }
    if (!behind) return;
    // Requests held back by a step come first; a step among them holds back the rest again.
    g_debug.link.defer = false;
    // Ends when the queue is empty, the client is gone, or a served request was itself a step and
    // set `defer` again. The request is taken off the queue before it is served.
    while (g_debug.link.client != nullptr && !g_debug.link.deferred.empty() && !g_debug.link.defer) {
        const std::vector<uint8_t> bytes = std::move(g_debug.link.deferred.front());
        g_debug.link.deferred.pop_front();
        g_debug.link.deferred_bytes -= bytes.size();
        ClientRead read;
        serve_request(g_debug.link.client.get(), bytes.data(), int32_t(bytes.size()), &read);
        if (read.drop) return drop_client(nullptr);
    }
}

// A condition holds when its value is above 0.5, or when it cannot be evaluated.
bool condition_holds(const std::vector<uint8_t>& condition) {
    DebugRequest bytes(condition.data(), condition.size(), 0);
    DebugCodeRecord record;
    ScriptValue value;
    // Stopping without need shows the user a broken condition; running on would hide it.
    if (!debug_read_code_record(bytes, &record) || !debug_evaluate_code(record, &value)) return true;
    // For reals 0.5 does not hold and 0.6 does; integers hold from 1 up. A text or an undefined
    // value does not hold.
    switch (value.kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return value.real > 0.5;
        case VALUE_INT32:
            return value.i32 > 0;
        case VALUE_INT64:
            return value.i64 > 0;
        default:
            return false;
    }
}

void hold_at_instruction() {
    // Set only around the loop, where write_state reads it for the frame's part of the reply.
    g_debug.link.at_breakpoint = true;
    debug_pause_loop();
    g_debug.link.at_breakpoint = false;
}

// Takes the breakpoints out of the code while it lives: the debugger changes them only while they
// are out.
class BreakpointsOut {
public:
    // Remembers whether they were armed, so an instance made while they are already out does not
    // arm them early at its end.
    BreakpointsOut() : armed_(breakpoints_armed()) {
        if (armed_) breakpoints_disarm();
    }
    ~BreakpointsOut() {
        if (armed_) breakpoints_arm();
    }
    BreakpointsOut(const BreakpointsOut&) = delete;
    BreakpointsOut& operator=(const BreakpointsOut&) = delete;

private:
    bool armed_;
};

// Serves the link from inside running code: between instructions (where a pause holds the code)
// or while a modal dialog waits (the pause takes effect after it). Requests held back by a step
// wait for the step to stop.
void serve_inside(bool hold) {
    // Four reasons to stay out: no debugger, a request already being served, a step whose
    // followers must wait, and an evaluation, whose code must not be held or inspected as the
    // game's.
    if (!g_debug.link.connected || g_debug.link.serving || g_debug.link.defer || debug_evaluating()) return;
    const BreakpointsOut out;
    poll_link(0);
    // Both flags are read after the poll, which may have brought the pause or lost the client.
    // `out` is still alive here, so breakpoints stay out during the whole hold.
    if (hold && g_debug.link.state.paused && g_debug.link.connected) hold_at_instruction();
}

void serve_during_dialog() {
    serve_inside(false);
}

}  // namespace

void debug_service_thread_start() {
    // A count and not a flag, so that when dialogs overlap the first to close does not restart
    // profiling.
    ++g_debug.link.dialogs;
    profiler_suspend(true);
}

void debug_service_thread_stop() {
    if (g_debug.link.dialogs > 0) --g_debug.link.dialogs;
    // A pause the debugger asked for during the dialog keeps profiling suspended.
    profiler_suspend(g_debug.link.dialogs > 0 || g_debug.link.state.paused);
}

namespace {

void on_breakpoint(const VMBuffer* buffer, uint32_t offset) {
    if (!g_debug.link.connected) return;
    // A breakpoint without a condition stops, and so does a hit for which no record is found; only
    // a condition that evaluates to false lets the code run on.
    const Breakpoint* breakpoint = breakpoint_find(buffer, offset);
    if (breakpoint != nullptr && !breakpoint->condition.empty() && !condition_holds(breakpoint->condition))
        return;
    hold_at_instruction();
}

void on_step(const CCode* code, const VMBuffer*, uint32_t offset) {
    if (g_debug.link.state.step_mode < 0 || g_debug.link.state.step_mode > 2 || debug_evaluating() ||
        code == nullptr || code->text.empty())
        return;
    // This runs for every instruction while a step is on: the depth first, the source line last.
    // Over steps past deeper calls, out steps past the rest of their code.
    if (g_debug.link.state.step_mode >= 1 && vm_depth() > g_debug.link.step.depth) return;
    if (g_debug.link.state.step_mode == 2 && code == g_debug.link.step.code) return;
    // Many instructions share one source line, so the step goes on until the line differs. Code
    // objects with equal text count as the same code.
    if (source_line(code, offset) == g_debug.link.step.line &&
        (code == g_debug.link.step.code ||
         (g_debug.link.step.code != nullptr && code->text == g_debug.link.step.code->text)))
        return;
    // The step ends before the hold, so that a step asked for while held starts afresh.
    end_step();
    if (!g_debug.link.connected) return;
    // The debugger may change breakpoints while the game is held.
    const BreakpointsOut out;
    hold_at_instruction();
}

}  // namespace

bool ProcessDebugPacket(const uint8_t* bytes, int32_t length, IBuffer* reply) {
    if (length < kRequestHeaderSize) return false;
    DebugRequest request(bytes, size_t(length), kRequestHeaderSize);
    const int32_t command = int32_t(net_word(bytes + 12));
    // A reply left empty means nothing is sent. False marks the request malformed and costs the
    // client its connection; an unknown command returns true and is only logged.
    reply->m_position = 0;
    switch (command) {
        case 2:
            begin_reply(reply, command);
            debug_write_game_structure(reply);
            if (!finish_reply(reply)) return false;
            DebugConsole.Output("Debug_SendGameStructure: packet size %d\n", reply->m_position);
            return true;
        case 3:
            hold_game();
            return true;
        case 4:
            resume();
            return true;
        case 5:
            return true;
        case 6:
            step(request);
            return !request.bad();
        case 9:
            set_breakpoints(request);
            return !request.bad();
        case 14:
            // Only notes the restart as the pending room; the room does not change while the
            // request is being served.
            pending_room_set(ROOM_RESTART);
            return true;
        case 1:
        case 7:
        case 8:
        case 10:
        case 11:
        case 12:
        case 13:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
            return data_command(command, request, reply);
        default:
            OutputConsole.Output("ProcessDebugPacket called with unknown command %d\n", command);
            return true;
    }
}

namespace {

void add_event_tag(int32_t tag, const char* format, va_list args) {
    const GameHeaderValues& header = GameHeader();
    // Tags are kept only while a link is listening and the game is in layer mode, the one in which
    // write_status sends them.
    if (g_debug.link.listener == nullptr || !header.layer_mode || header.debugger_off != 0) return;
    if (g_debug.link.tags.size() >= size_t(kDebugEventTagMax)) {
        if (!g_debug.link.tags_warned)
            OutputConsole.Output(
                "Tag name array exceeds max length of %i per frame (reduce calls to debug_event)\n",
                kDebugEventTagMax);
        // One warning for each full list; the next status sets the flag back.
        g_debug.link.tags_warned = true;
        return;
    }
    // Longer text is cut to 511 characters.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (g_debug.link.tags.capacity() == 0) g_debug.link.tags.reserve(64);
    g_debug.link.tags.push_back(EventTag{uint16_t(tag), text});
}

}  // namespace

bool debugger_link_start(int32_t port) {
    // Lets a second start replace a running link, and means that a failed start leaves no link at
    // all.
    debugger_link_stop();
    if (port < 0 || port > 65535) return false;
    auto listener = std::make_unique<vqSocket>(0);
    if (listener->OpenForServer() != 0) return false;
    // Loopback only, whatever address the game's servers use.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    // Lets the port be bound again soon after an earlier link closed, while its old connections
    // are still timing out.
    setsockopt(listener->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(listener->fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || !listener->Listen()) {
        DebugConsole.Output("Debugger: cannot listen on 127.0.0.1 port %d\n", port);
        return false;
    }
    // Port 0 makes the system choose a free port, so the real number is read back from the socket.
    socklen_t size = sizeof at;
    if (getsockname(listener->fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) return false;
    g_debug.link.port = ntohs(at.sin_port);
    // Nothing is stored or installed until every step has succeeded; on the failures above the
    // local listener is simply released.
    g_debug.link.listener = std::move(listener);
    g_debug.link.reply = std::make_unique<IBuffer>(64 * 1024, BUFFER_GROW, 1);
    g_debug.link.last_service = steady_microseconds();
    vm_set_breakpoint_handler(on_breakpoint);
    dialog_set_modal_wait(serve_during_dialog);
    debugger_hooks_set({debugger_is_connected, add_event_tag, debug_service_thread_start,
                        debug_service_thread_stop, debug_service_interpreted, debug_pause_loop});
    OutputConsole.Output("Debugger: listening on 127.0.0.1 port %d\n", g_debug.link.port);
    return true;
}

bool debugger_ping_start(const char* address, int32_t port) {
    ping_stop();
    // The ping announces the link's listener, so it is refused without one: debugger_link_start
    // comes first.
    if (g_debug.link.listener == nullptr || address == nullptr || port <= 0 || port > 65535) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, address, &to.sin_addr) != 1) {
        DebugConsole.Output("Debugger: no ping to \"%s\", not an IPv4 address\n", address);
        return false;
    }
    // Non-blocking, so that a ping never holds up the frame that sends it.
    g_debug.link.ping_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (g_debug.link.ping_fd < 0) return false;
    // Sent from the address the game's sockets bind to (loopback unless the options name
    // another), never from every interface.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr = net_bind_address();
    if (bind(g_debug.link.ping_fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
        DebugConsole.Output("Debugger: no ping, cannot bind to %s\n",
                            net_address_text(from.sin_addr).c_str());
        close(g_debug.link.ping_fd);
        g_debug.link.ping_fd = -1;
        return false;
    }
    g_debug.link.ping_to = to;
    g_debug.link.ping_address = address;
    // Set one interval back, so the first ping goes out at the next served frame.
    g_debug.link.last_ping = steady_microseconds() - kPingInterval;
    g_debug.link.state.ping_on = true;
    return true;
}

void debugger_link_stop() {
    ping_stop();
    drop_client(nullptr);
    for (WaitingClient& w : g_debug.link.waiting) w.socket->Close();
    g_debug.link.waiting.clear();
    // The handlers and hooks are installed only by a start that also stored a listener, so its
    // presence tells whether there are any to remove. The test must come before the reset below.
    if (g_debug.link.listener != nullptr) {
        vm_set_breakpoint_handler(nullptr);
        dialog_set_modal_wait(nullptr);
        debugger_hooks_clear();
    }
    g_debug.link.listener.reset();
    g_debug.link.reply.reset();
    g_debug.link.port = 0;
    end_step();
    // The blank instance goes with the link; a later evaluation makes a new one.
    debug_evaluate_reset();
}

int32_t debugger_link_port() {
    return g_debug.link.port;
}

bool debugger_is_connected() {
    return g_debug.link.connected;
}

void debugger_connected(bool connected) {
    g_debug.link.connected = connected;
    if (connected) {
        // A logged-in debugger no longer needs the announcement. It is not restarted when the
        // debugger leaves.
        ping_stop();
        OutputConsole.Output("Debugger connected\n");
        return;
    }
    OutputConsole.Output("Debugger disconnected\n");
    // Puts back what the status flags may have changed: sleep on, profiler off.
    main_loop_pacing().sleep_enabled = true;
    profiler_enable(false);
}

void debug_service_frame() {
    if (g_debug.link.listener == nullptr) return;
    const int64_t now = steady_microseconds();
    const int64_t elapsed = now - g_debug.link.last_service;
    g_debug.link.last_service = now;
    // Requests may add or remove breakpoints, so they are taken out of the code for the poll and
    // put back before the game runs on.
    breakpoints_disarm();
    poll_link(0);
    breakpoints_arm();
    if (g_debug.link.state.ping_on) ping();
    // Frames spent paused are not counted, which keeps them out of the average in the status
    // reply.
    if (g_debug.link.state.paused) return update_pick();
    g_debug.link.state.frame_time_sum += float(elapsed);
    ++g_debug.link.state.frame_count;
}

void debug_service_interpreted() {
    serve_inside(true);
}

// Holds the calling code and serves the link until the debugger resumes, steps or leaves. True
// means a step is on and the interpreter should follow it; false means the game simply runs on.
bool debug_pause_loop() {
    hold_game();
    // Only a step asked for while held counts.
    end_step();
    while (g_debug.link.listener != nullptr) {
        update_pick();
        // Keeps the window answering the system while the game stands still.
        if (video_ready()) ProcessMessages();
        // Moved along during the hold, so the next frame's elapsed time does not include it.
        g_debug.link.last_service = steady_microseconds();
        poll_link(kPauseWaitMs);
        // The interpreter follows the step from here.
        if (g_debug.link.state.step_mode >= 0) return true;
        if (!g_debug.link.state.paused || !g_debug.link.connected) break;
    }
    // Still paused here means that the loop ended for lack of a client or listener, not by a
    // resume; the hold is undone so that the game cannot stay stopped.
    if (g_debug.link.state.paused) resume();
    return false;
}

const DebuggerLinkState& debugger_link_state() {
    return g_debug.link.state;
}

bool debugger_holds_game() {
    return g_debug.link.paused;
}

void debugger_hold_clear() {
    // `state.paused` is left alone, so the link itself still counts the game as paused.
    g_debug.link.paused = false;
}

void debugger_link_reset() {
    // Has to come before the fresh record: it closes the sockets and removes the handlers, for
    // which it needs the old one.
    debugger_link_stop();
    g_debug.link = DebuggerLinkRecord{};
    debug_output_reset();
}
