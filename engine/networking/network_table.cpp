/*
 * Keeps the slots behind the socket handles, raises the network events and runs the frame's
 * polling. network_poll advances connecting sockets, lets servers serve their clients and reads
 * the other sockets; received bytes reach network_deliver, which passes them to an event through
 * Post. An event may destroy the socket being polled, so Dispose closes it at once and the
 * outermost PollScope deletes it later. Slots are emptied before their contents are disposed of,
 * so later lookups cannot find a dying object.
 */
#include "engine/networking/network_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/io/async_request.h"
#include "engine/networking/networking_state.h"
#include "engine/networking/reliable_datagrams.h"
#include "engine/networking/socket_layer.h"
#include "engine/networking/vq_server.h"
#include "engine/networking/vq_socket.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// Callers must have emptied the slot first, since a second call would delete the same object
// twice. Inside a pass only the delete waits, because code further up the stack may still use the
// socket.
void Dispose(vqSocket* socket) {
    if (socket == nullptr) return;
    socket->Close();
    if (g_networking.table.poll_depth > 0)
        g_networking.table.doomed_sockets.push_back(socket);
    else
        delete socket;
}

void Dispose(vqServer* server) {
    if (server == nullptr) return;
    if (server->listener != nullptr) server->listener->Close();
    if (g_networking.table.poll_depth > 0)
        g_networking.table.doomed_servers.push_back(server);
    else
        delete server;
}

// Passes can nest: at depth 2 the inner destructor lowers the depth to 1 and returns, and the
// outer one reaches 0 and deletes.
struct PollScope {
    PollScope() { ++g_networking.table.poll_depth; }
    ~PollScope() {
        if (--g_networking.table.poll_depth > 0) return;
        for (vqSocket* s : g_networking.table.doomed_sockets) delete s;
        for (vqServer* s : g_networking.table.doomed_servers) delete s;
        g_networking.table.doomed_sockets.clear();
        g_networking.table.doomed_servers.clear();
    }
};

// One key of the event map. A non-null text is stored as a string and real is ignored; number
// entries therefore pass nullptr.
struct Entry {
    const char* key;
    double real;
    const char* text;
};

// Fills the network event map (made on the first event, then cleared) and runs the event.
void Post(const Entry* entries, int count) {
    {
        // Held only while the map is filled: the block ends before the event runs.
        DsLock lock;
        // The kept number can outlive its map, so it is looked up first and a new map is made if
        // the old one is gone.
        if (g_networking.table.event_map < 0 || ds_map_lookup(g_networking.table.event_map) == nullptr)
            g_networking.table.event_map = ds_map_alloc_slot(8);
        else
            call_ds_map_clear(g_networking.table.event_map);
        for (int i = 0; i < count; ++i) {
            if (entries[i].text != nullptr)
                ds_map_add_string_locked(g_networking.table.event_map, entries[i].key, entries[i].text);
            else
                ds_map_add_real_locked(g_networking.table.event_map, entries[i].key, entries[i].real);
        }
    }
    run_async_event_with_map(g_networking.table.event_map, kNetworkEventSubtype);
}

// The address and port an event reports for a socket: its own, or its server's listening socket's.
const vqSocket* Reporter(const vqSocket* socket) {
    // An accepted client has a slot with a socket in it and so reports itself; the listener stands
    // in only for a slot that has a server and no socket.
    const NetworkSlot* slot = network_slot(socket->slot);
    if (slot != nullptr && slot->server != nullptr && slot->server->listener != nullptr &&
        slot->socket == nullptr)
        return slot->server->listener;
    return socket;
}

void deliver_plain(vqSocket* socket, const uint8_t* bytes, int32_t length, void*) {
    network_deliver(socket, bytes, length);
}

// A plain UDP socket's datagram: through the reliable layer when the socket has it on.
void deliver_datagram(vqSocket* socket, const uint8_t* bytes, int32_t length, void*) {
    if (!socket->reliable) {
        network_deliver(socket, bytes, length);
        return;
    }
    // A data packet's payload starts at 12, so 112 bytes deliver 100. Neither -1 nor an offset
    // equal to the length raises an event.
    const int32_t payload = reliable_receive(socket->slot, bytes, length, socket->address, socket->port);
    if (payload >= 0 && payload < length) network_deliver(socket, bytes + payload, length - payload);
}

}  // namespace

// Freed handles are reused, lowest first. Taking slot 4 raises slots_taken_below to at least 5,
// and freeing the slot does not lower it again.
int32_t network_slot_take() {
    for (int32_t i = 0; i < kNetworkSlots; ++i) {
        if (g_networking.table.slots[i].in_use) continue;
        g_networking.table.slots[i] = NetworkSlot{};
        g_networking.table.slots[i].in_use = true;
        g_networking.table.slots_taken_below = std::max(g_networking.table.slots_taken_below, i + 1);
        return i;
    }
    return -1;
}

// Checks only the range: a free slot is returned too, so callers test in_use themselves.
NetworkSlot* network_slot(int32_t handle) {
    if (handle < 0 || handle >= kNetworkSlots) return nullptr;
    return &g_networking.table.slots[handle];
}

int32_t network_slot_free(vqSocket* socket) {
    for (int32_t i = 0; i < kNetworkSlots; ++i) {
        NetworkSlot& s = g_networking.table.slots[i];
        if (!s.in_use || s.socket != socket) continue;
        vqServer* server = s.server;
        // Clearing the slot also wipes its server pointer, which is why that was copied first.
        s = NetworkSlot{};
        Dispose(socket);
        Dispose(server);
        return i;
    }
    return -1;
}

vqSocket* network_slot_sender(int32_t handle) {
    const NetworkSlot* s = network_slot(handle);
    if (s == nullptr || !s->in_use) return nullptr;
    if (s->socket != nullptr) return s->socket;
    return s->server != nullptr ? s->server->listener : nullptr;
}

void network_post_connection(int32_t server, int32_t client, int32_t port, const std::string& ip,
                             bool connected) {
    const Entry entries[] = {{"type", connected ? 1.0 : 2.0, nullptr},
                             {"id", double(server), nullptr},
                             {"socket", double(client), nullptr},
                             {"port", double(port), nullptr},
                             {"ip", 0, ip.c_str()}};
    Post(entries, 5);
}

void network_post_connect_result(const vqSocket* socket, bool succeeded) {
    const vqSocket* from = Reporter(socket);
    const std::string ip = from->address;
    const Entry entries[] = {{"type", 4, nullptr},
                             {"socket", double(socket->slot), nullptr},
                             {"id", double(socket->slot), nullptr},
                             {"succeeded", succeeded ? 1.0 : 0.0, nullptr},
                             {"ip", 0, ip.c_str()},
                             {"port", double(from->port), nullptr}};
    Post(entries, 6);
}

void network_deliver(vqSocket* socket, const uint8_t* bytes, int32_t length) {
    if (net_dump_enabled()) net_hex_dump("RCV : ", bytes, size_t(length));
    const uint8_t* payload = bytes;
    int32_t size = length;
    // The length is tested first so that net_word does not read past a short packet. Bytes that
    // fail the test are delivered whole, as raw data.
    const bool framed =
        length >= kPacketHeaderSize && net_word(bytes) == kPacketMagic && net_word(bytes + 4) == 12;
    if (framed) {
        // Compared unsigned, so a huge claim cannot become a negative size. With 50 bytes after
        // the header, a claim of 30 delivers 30 and a claim of 80 delivers 50.
        const uint32_t announced = net_word(bytes + 8);
        payload = bytes + kPacketHeaderSize;
        // A datagram's header may claim more than it carries: only what arrived is delivered.
        size = announced <= uint32_t(length - kPacketHeaderSize) ? int32_t(announced)
                                                                 : length - kPacketHeaderSize;
    }
    // A framed packet with an empty payload is delivered in an empty buffer; empty raw data is
    // nothing that arrived.
    if (size < 0 || (size == 0 && !framed)) return;
    const int32_t buffer = buffer_new(size, 0, 1);
    IBuffer* b = buffer_get(buffer);
    if (b == nullptr) return;
    if (size > 0) std::memcpy(b->m_data, payload, size_t(size));
    const vqSocket* from = Reporter(socket);
    const std::string ip = from->address;
    const Entry entries[] = {{"type", 3, nullptr},
                             {"id", double(socket->slot), nullptr},
                             {"buffer", double(buffer), nullptr},
                             {"size", double(size), nullptr},
                             {"ip", 0, ip.c_str()},
                             {"port", double(from->port), nullptr}};
    Post(entries, 6);
    // The buffer lasts only as long as the event, so a handler must copy whatever it wants to
    // keep.
    buffer_free(buffer);
}

void network_poll_servers() {
    PollScope scope;
    for (int32_t i = 0; i < g_networking.table.slots_taken_below; ++i)
        if (g_networking.table.slots[i].in_use && g_networking.table.slots[i].server != nullptr)
            g_networking.table.slots[i].server->Poll();
}

void network_poll() {
    PollScope scope;
    for (int32_t i = 0; i < g_networking.table.slots_taken_below; ++i) {
        NetworkSlot& s = g_networking.table.slots[i];
        if (!s.in_use) continue;
        // Such a socket is advanced but not read in this pass. A negative outcome posts nothing, 1
        // reports success and any other value reports failure.
        if (s.socket != nullptr && (s.socket->connecting || s.socket->handshake_running)) {
            vqSocket* socket = s.socket;
            const int32_t outcome = socket->ConnectProgress();
            if (outcome >= 0) network_post_connect_result(socket, outcome == 1);
            continue;
        }
        if (!s.in_use) continue;
        if (s.server != nullptr) {
            s.server->Poll();
            continue;
        }
        vqSocket* socket = s.socket;
        // Accepted clients are left to their server's Poll; reading them here would bypass the
        // login check in server_packet.
        if (socket == nullptr || s.server_client || socket->receive.empty() || socket->fd < 0) continue;
        if (socket->type == 0 || socket->type == 3)
            socket->ReadStream(deliver_plain, nullptr);
        else if (socket->type == 1 || socket->type == 4)
            socket->ReadDatagrams(deliver_datagram, nullptr);
    }
    // Runs after the reads, so an acknowledgement that arrived in this pass removes its packet
    // from the queue before resends are chosen.
    reliable_pass();
}

void network_destroy(int32_t handle) {
    NetworkSlot* s = network_slot(handle);
    if (s == nullptr || !s->in_use) return;
    vqSocket* socket = s->socket;
    vqServer* server = s->server;
    *s = NetworkSlot{};
    if (server != nullptr) {
        // Its clients stay open in their slots and are polled as plain sockets from now on.
        for (NetworkSlot& other : g_networking.table.slots)
            if (other.in_use && other.server_client && other.socket != nullptr &&
                server->RemoveClient(other.socket))
                other.server_client = false;
        Dispose(server);
    }
    if (socket != nullptr) {
        // A server's Poll reads through every pointer in its list, so the socket must leave the
        // list before it is deleted.
        for (NetworkSlot& other : g_networking.table.slots)
            if (other.in_use && other.server != nullptr) other.server->RemoveClient(socket);
        socket->Close();
        // Tells code still reading this client further up the stack that it is gone: server_packet
        // ignores its remaining packets and ReadClient posts no disconnect event.
        socket->client_state = 3;
        Dispose(socket);
    }
}

void network_destroy_all() {
    for (int32_t i = 0; i < kNetworkSlots; ++i) network_destroy(i);
}

void network_reset() {
    network_destroy_all();
    network_config() = NetworkConfig{};
    // Queued packets name their socket by slot number, so one left over would be resent through
    // whichever socket took that slot next.
    reliable_reset();
    g_networking.table.event_map = -1;
}
