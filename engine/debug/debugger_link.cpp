#include "engine/debug/debugger_link.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_interpreter.h"
#include "engine/code/consoles.h"
#include "engine/debug/debugger_state.h"
#include "engine/debug/debugger_structure.h"
#include "engine/debug/debugger_writers.h"
#include "engine/debug/frame_profiler.h"
#include "engine/networking/vq_socket.h"
#include "engine/room/room.h"
#include "engine/run/main_loop.h"
#include "engine/run/run_state.h"
#include "engine/runner/process_messages.h"
#include "engine/script_object/js_object.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/ds_tables.h"
#include "platform/window/game_window.h"

namespace {

constexpr uint32_t kRequestHeaderWord = 44;
constexpr int32_t kRequestHeaderSize = 16;
// Serving waits at most this long for the client while the game is held.
constexpr int kPauseWaitMs = 16;
// Buffers are sent in blocks of this many bytes.
constexpr int64_t kDebugBufferBlock = 1024;

DebuggerLinkState g_state;
std::unique_ptr<vqSocket> g_listener;
std::unique_ptr<vqSocket> g_client;
int32_t g_port = 0;
bool g_connected = false;
bool g_at_breakpoint = false;
int64_t g_last_service = 0;
std::unique_ptr<IBuffer> g_reply;

int64_t now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The command data of a request, read with every length checked: reading past the end marks the
// request malformed and gives 0.
class Request {
public:
    Request(const uint8_t* bytes, int32_t length) : bytes_(bytes), size_(size_t(length)) {}
    uint32_t u32() {
        if (size_ - at_ < 4) {
            bad_ = true;
            at_ = size_;
            return 0;
        }
        const uint32_t v = net_word(bytes_ + at_);
        at_ += 4;
        return v;
    }
    int32_t s32() { return int32_t(u32()); }
    uint64_t u64() {
        const uint64_t low = u32();
        return low | uint64_t(u32()) << 32;
    }
    // A count of records of `record` bytes each: refused (malformed) when the request does not
    // hold that many.
    int32_t count(size_t record) {
        const int32_t n = s32();
        if (n < 0 || uint64_t(n) * record > size_ - at_) {
            bad_ = true;
            return 0;
        }
        return n;
    }
    // A text: u32 byte count, then the bytes (up to the first 0).
    std::string text() {
        const uint32_t n = u32();
        if (bad_ || n > size_ - at_) {
            bad_ = true;
            at_ = size_;
            return {};
        }
        std::string t(reinterpret_cast<const char*>(bytes_ + at_), n);
        at_ += n;
        const size_t end = t.find('\0');
        if (end != std::string::npos) t.resize(end);
        return t;
    }
    bool bad() const { return bad_; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = kRequestHeaderSize;
    bool bad_ = false;
};

uint32_t memory_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return uint32_t(info.uordblks);
}

void resume() {
    profiler_suspend(false);
    g_state.paused = false;
    g_debugger_paused = false;
    g_state.step_mode = -1;
    if (g_game_window.handle != nullptr) {
        SDL_ShowWindow(g_game_window.handle);
        SDL_RaiseWindow(g_game_window.handle);
    }
}

void hold_game() {
    profiler_suspend(true);
    g_state.paused = true;
    g_debugger_paused = true;
}

void write_status(IBuffer* reply, Request& request) {
    const uint32_t echo = request.u32();
    const int32_t flags = request.s32();
    if (request.bad()) return;
    debug_write_u32(reply, g_state.paused ? 1 : 0);
    debug_write_u32(reply, echo);
    const int32_t average =
        g_state.frame_count > 0 ? int32_t(g_state.frame_time_sum / float(g_state.frame_count)) : 0;
    g_state.frame_time_sum = 0;
    g_state.frame_count = 0;
    debug_write_s32(reply, average);
    debug_write_u32(reply, memory_in_use());
    debug_write_u64(reply, 0);
    debug_write_output_text(reply);
    profiler_enable((flags & 1) != 0);
    g_sleepEnabled = (flags & 2) == 0;
    profiler_write_frames(reply);
}

void write_instances(IBuffer* reply, Request& request) {
    const int32_t n = request.count(4);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = request.s32();
        debug_write_u32(reply, uint32_t(id));
        CInstance* instance = id >= 0 ? instance_map_find(id) : nullptr;
        if (instance == nullptr) {
            debug_write_u32(reply, 0);
            continue;
        }
        debug_write_u32(reply, 1);
        debug_write_instance(reply, instance);
    }
}

void write_objects(IBuffer* reply, Request& request) {
    const int32_t n = request.count(8);
    if (request.bad()) return;
    // Only an address of a live script object is ever followed.
    std::unordered_set<uint64_t> live;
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

void write_state(IBuffer* reply, Request& request) {
    const int32_t flags = request.s32();
    if (request.bad()) return;
    const uint32_t f = uint32_t(flags);
    debug_write_u32(reply, g_state.paused ? 1 : 0);
    if (!g_state.paused) {
        debug_write_globals(reply, (f & 8u) != 0);
        debug_write_ds_counts(reply);
        debug_write_instance_list(reply, (f & 1u) != 0);
        return;
    }
    debug_write_u32(reply, memory_in_use());
    debug_write_u64(reply, 0);
    debug_write_frame(reply, f, g_at_breakpoint);
    debug_write_globals(reply, (f & 8u) != 0);
    debug_write_output_text(reply);
    debug_write_ds_counts(reply);
    debug_write_instance_list(reply, (f & 1u) != 0);
    debug_write_render_state(reply, (f & 2u) != 0);
    // Textures and surfaces are not offered: an empty section.
    debug_write_u32(reply, 0);
    // No message is kept for the debugger.
    debug_write_string(reply, "");
}

void write_structures(IBuffer* reply, Request& request) {
    const int32_t n = request.count(12);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t kind = request.u32();
        const int32_t index = request.s32();
        const int32_t start = request.s32();
        debug_write_u32(reply, kind);
        debug_write_u32(reply, uint32_t(index));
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

void write_buffers(IBuffer* reply, Request& request) {
    const int32_t n = request.count(8);
    if (request.bad()) return;
    debug_write_u32(reply, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = request.s32();
        const uint32_t block = request.u32();
        debug_write_u32(reply, uint32_t(index));
        const IBuffer* buffer = buffer_get(index);
        if (buffer == nullptr || buffer == reply) {
            debug_write_u32(reply, kDebugMissing);
            continue;
        }
        const int64_t size = std::max(buffer->m_size, 0);
        int64_t offset = int64_t(block) * kDebugBufferBlock;
        if (offset >= size) offset = size > 0 ? (size - 1) / kDebugBufferBlock * kDebugBufferBlock : 0;
        const int64_t length = std::clamp<int64_t>(size - offset, 0, kDebugBufferBlock);
        for (int64_t v : {size, int64_t(buffer->m_type), int64_t(buffer->m_alignment),
                          int64_t(buffer->m_position), offset, length})
            debug_write_u32(reply, uint32_t(v));
        if (length > 0) reply->buffer_write_bytes(buffer->m_data + offset, int32_t(length), 1);
    }
}

// The value of a data-structure edit: a text for value type 1, else a real.
bool read_edit_value(Request& request, ScriptValue* value) {
    const uint32_t type = request.u32();
    if (type != 1) {
        const uint64_t bits = request.u64();
        double d;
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
    switch (kind) {
        case 0: {
            CDS_List* list = g_DsLists.get(index);
            return list != nullptr && position >= 0 && position < list->size() &&
                   list->replace(position, value);
        }
        case 1: {
            DsLock lock;
            const CDS_Map* map = g_DsMaps.get(index);
            if (map == nullptr || position < 0 || position >= map->size()) return false;
            DsMapNode* node = map->first();
            for (int32_t i = 0; i < position && node != nullptr; ++i) node = map->next(node);
            if (node == nullptr) return false;
            value_assign(&node->value, value);
            return true;
        }
        case 2: {
            const CDS_Stack* stack = g_DsStacks.get(index);
            if (stack == nullptr || position < 0 || position >= stack->size()) return false;
            value_assign(&stack->values()[stack->size() - 1 - position], value);
            return true;
        }
        case 3: {
            const CDS_Queue* queue = g_DsQueues.get(index);
            if (queue == nullptr || position < 0 || position >= queue->size()) return false;
            value_assign(&queue->values()[queue->head_index() + position], value);
            return true;
        }
        case 4: {
            const CDS_Priority* priority = g_DsPriorities.get(index);
            if (priority == nullptr || position < 0 || position >= priority->size()) return false;
            value_assign(&priority->values()[position], value);
            return true;
        }
        case 5: {
            CDS_Grid* grid = g_DsGrids.get(index);
            if (grid == nullptr || !grid->inside(position, second)) return false;
            grid->set_cell(position, second, value);
            return true;
        }
        default:
            return false;
    }
}

void write_structure_edit(IBuffer* reply, Request& request) {
    const uint32_t kind = request.u32();
    const int32_t index = request.s32();
    const int32_t position = request.s32();
    const int32_t second = request.s32();
    ScriptValue value;
    if (!read_edit_value(request, &value)) return;
    debug_write_u32(reply, set_structure_element(kind, index, position, second, &value) ? 1 : 0);
}

// One data command's reply data.
void Debug_ReadCommand(int32_t command, IBuffer* reply, Request& request) {
    switch (command) {
        case 1:
            return write_status(reply, request);
        case 7:
            return write_instances(reply, request);
        case 8:
            return write_objects(reply, request);
        case 11:
            return write_state(reply, request);
        case 13:
            return write_structures(reply, request);
        case 15:
            return debug_write_u32(reply, uint32_t(g_state.picked_instance));
        case 16:
            return write_buffers(reply, request);
        case 17:
            return write_structure_edit(reply, request);
        default:
            DebugConsole.Output("Debug_ReadCommand: unknown command %d\n", command);
            return;
    }
}

void set_breakpoints(Request& request) {
    const int32_t n = request.count(12);
    for (int32_t i = 0; i < n && !request.bad(); ++i) {
        const uint64_t address = request.u64();
        const uint32_t set = request.u32();
        VMBuffer* buffer = nullptr;
        uint32_t offset = 0;
        if (!debug_code_at(address, &buffer, &offset)) {
            DebugConsole.Output("Debugger: no instruction at code address %016llx\n",
                                static_cast<unsigned long long>(address));
            continue;
        }
        if (set != 0)
            breakpoint_add(buffer, offset);
        else
            breakpoint_remove(buffer, offset);
    }
}

void step(Request& request) {
    const uint32_t kind = request.u32();
    if (request.bad()) return;
    g_state.paused = false;
    g_debugger_paused = false;
    g_state.step_mode = int32_t(kind);
}

void begin_reply(IBuffer* reply, int32_t command) {
    reply->m_position = 0;
    debug_write_u32(reply, kDebuggerPacketMagic);
    debug_write_u32(reply, 0);
    debug_write_u32(reply, uint32_t(command));
}

bool finish_reply(IBuffer* reply) {
    if (reply->m_position > kDebuggerMaxReply) return false;
    debug_patch_u32(reply, 4, uint32_t(reply->m_position));
    return true;
}

bool data_command(int32_t command, Request& request, IBuffer* reply) {
    begin_reply(reply, command);
    if (command != 19) {
        Debug_ReadCommand(command, reply, request);
    } else {
        const int32_t n = request.count(4);
        debug_write_u32(reply, uint32_t(n));
        for (int32_t i = 0; i < n && !request.bad(); ++i) {
            const int32_t sub = request.s32();
            debug_write_u32(reply, uint32_t(sub));
            Debug_ReadCommand(sub, reply, request);
            if (reply->m_position > kDebuggerMaxReply) return false;
        }
    }
    return !request.bad() && finish_reply(reply);
}

// ---- the connection ----

void drop_client(const char* why) {
    if (g_client == nullptr) return;
    if (why != nullptr) DebugConsole.Output("Debugger: %s; connection closed\n", why);
    g_client->Close();
    g_client.reset();
    if (g_connected) {
        breakpoints_clear();
        resume();
        debugger_connected(false);
    }
}

struct ClientRead {
    bool drop = false;
};

void login(vqSocket* client, const uint8_t* bytes, int32_t length, ClientRead* read) {
    if (length == 16 && net_word(bytes) == kLoginWordA && net_word(bytes + 4) == kLoginWordB &&
        net_word(bytes + 8) == 16) {
        uint8_t answer[12];
        net_put_word(answer, kAnswerWordC);
        net_put_word(answer + 4, kAnswerWordD);
        net_put_word(answer + 8, 12);
        if (client->Send(answer, 12) != 12) {
            read->drop = true;
            return;
        }
        client->client_state = 2;
        debugger_connected(true);
        return;
    }
    DebugConsole.Output("ERROR: login failed\n");
    read->drop = true;
}

void ClientPacket(vqSocket* client, const uint8_t* bytes, int32_t length, void* context) {
    auto* read = static_cast<ClientRead*>(context);
    if (read->drop) return;
    if (client->client_state != 2) return login(client, bytes, length, read);
    if (length < kRequestHeaderSize || net_word(bytes) != kDebuggerPacketMagic ||
        net_word(bytes + 4) != kRequestHeaderWord || net_word(bytes + 8) != uint32_t(length) ||
        length > kDebuggerMaxRequest) {
        DebugConsole.Output("Debugger: malformed request of %d bytes\n", length);
        read->drop = true;
        return;
    }
    g_reply->m_position = 0;
    if (!ProcessDebugPacket(bytes, length, g_reply.get())) {
        DebugConsole.Output("Debugger: malformed request (command %u)\n", net_word(bytes + 12));
        read->drop = true;
        return;
    }
    const int32_t size = g_reply->m_position;
    if (size > 0 && client->Send(g_reply->m_data, size) != size) read->drop = true;
}

void accept_client() {
    std::string address;
    int32_t peer_port = 0;
    const int fd = g_listener->Accept(&address, &peer_port);
    if (fd < 0) return;
    if (g_client != nullptr) {
        // One debugger at a time.
        if (send(fd, kRefusal, 6, MSG_NOSIGNAL) != 6) DebugConsole.Output("send error");
        shutdown(fd, SHUT_RDWR);
        close(fd);
        return;
    }
    g_client = std::make_unique<vqSocket>(fd, 0);
    g_client->debugger = true;
    g_client->address = address;
    g_client->port = peer_port;
    // A client that stops reading must not hold the game for long.
    g_client->SetTimeouts(1000, 1000);
    g_client->client_state = 1;
    if (g_client->Send(reinterpret_cast<const uint8_t*>(kGreeting), kGreetingSize) < kGreetingSize)
        drop_client("send error");
}

// Accepts and reads what is pending, waiting up to the time for something to arrive.
void poll_link(int wait_ms) {
    if (g_listener == nullptr) return;
    pollfd fds[2] = {{g_listener->fd, POLLIN, 0}, {g_client != nullptr ? g_client->fd : -1, POLLIN, 0}};
    if (poll(fds, 2, wait_ms) <= 0) return;
    if ((fds[0].revents & POLLIN) != 0) accept_client();
    if (g_client == nullptr || fds[1].fd < 0 || (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    ClientRead read;
    const bool any = g_client->ReadStream(ClientPacket, &read);
    if (read.drop)
        drop_client(nullptr);
    else if (!any)
        drop_client(g_client->fd < 0 ? "request too large" : nullptr);
}

void on_breakpoint(const VMBuffer*, uint32_t) {
    if (!g_connected) return;
    g_at_breakpoint = true;
    debug_pause_loop();
    g_at_breakpoint = false;
}

}  // namespace

bool ProcessDebugPacket(const uint8_t* bytes, int32_t length, IBuffer* reply) {
    if (length < kRequestHeaderSize) return false;
    Request request(bytes, length);
    const int32_t command = int32_t(net_word(bytes + 12));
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
            g_pendingRoom = ROOM_RESTART;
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

bool debugger_link_start(int32_t port) {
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
    setsockopt(listener->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(listener->fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || !listener->Listen()) {
        DebugConsole.Output("Debugger: cannot listen on 127.0.0.1 port %d\n", port);
        return false;
    }
    socklen_t size = sizeof at;
    if (getsockname(listener->fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) return false;
    g_port = ntohs(at.sin_port);
    g_listener = std::move(listener);
    g_reply = std::make_unique<IBuffer>(64 * 1024, BUFFER_GROW, 1);
    g_last_service = now_us();
    vm_set_breakpoint_handler(on_breakpoint);
    OutputConsole.Output("Debugger: listening on 127.0.0.1 port %d\n", g_port);
    return true;
}

void debugger_link_stop() {
    drop_client(nullptr);
    if (g_listener != nullptr) vm_set_breakpoint_handler(nullptr);
    g_listener.reset();
    g_reply.reset();
    g_port = 0;
}

int32_t debugger_link_port() {
    return g_port;
}

bool debugger_is_connected() {
    return g_connected;
}

void debugger_connected(bool connected) {
    g_connected = connected;
    if (connected) {
        OutputConsole.Output("Debugger connected\n");
        return;
    }
    OutputConsole.Output("Debugger disconnected\n");
    g_sleepEnabled = true;
    profiler_enable(false);
}

void debug_service_frame() {
    if (g_listener == nullptr) return;
    const int64_t now = now_us();
    const int64_t elapsed = now - g_last_service;
    g_last_service = now;
    breakpoints_disarm();
    poll_link(0);
    breakpoints_arm();
    if (g_state.paused) return;
    g_state.frame_time_sum += float(elapsed);
    ++g_state.frame_count;
}

bool debug_pause_loop() {
    hold_game();
    // Only a step asked for while held counts.
    g_state.step_mode = -1;
    while (g_listener != nullptr) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) ProcessMessages();
        g_last_service = now_us();
        poll_link(kPauseWaitMs);
        if (g_state.step_mode >= 0) {
            // Stepping is not followed by the interpreter: the step runs on to the next stop.
            g_state.step_mode = -1;
            return true;
        }
        if (!g_state.paused || !g_connected) break;
    }
    if (g_state.paused) resume();
    return false;
}

const DebuggerLinkState& debugger_link_state() {
    return g_state;
}

void debugger_link_reset() {
    debugger_link_stop();
    g_state = DebuggerLinkState{};
    g_debugger_paused = false;
    g_connected = false;
    debug_output_reset();
}
