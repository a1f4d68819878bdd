#pragma once
// Every mutable value of the networking side in one record: the socket table and its pass, the
// reliable datagrams' queue and peers, the socket layer's address and error, and the HTTP side.

#include <netinet/in.h>

#include <bit>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/networking/network_table_types.h"
#include "engine/networking/vq_socket_types.h"

class vqServer;
class vqSocket;
struct HttpRecord;

struct NetworkTableFields {
    NetworkSlot slots[kNetworkSlots];
    // One past the highest slot ever taken: the frame's pass looks no further.
    int32_t slots_taken_below = 0;
    int32_t event_map = -1;
    // Inside the networking pass, destroyed sockets and servers wait for its end: an event may
    // destroy the very socket or server whose poll raised it.
    int poll_depth = 0;
    std::vector<vqSocket*> doomed_sockets;
    std::vector<vqServer*> doomed_servers;
    NetworkConfig config;
};

constexpr int kReliableRing = 255;

// A sent packet waiting for its acknowledgement.
struct ReliablePending {
    uint32_t sequence;
    std::vector<uint8_t> packet;
    std::string address;
    int32_t port;
    int32_t socket;
    int64_t sent;
};

// The sequence numbers lately received from one sender, acknowledged from read to write.
struct ReliablePeer {
    std::string address;
    int32_t port;
    int32_t socket;
    uint32_t ring[kReliableRing] = {};
    int read = 0, write = 0;
    int64_t last_acknowledged;
};

struct ReliableFields {
    uint32_t next_sequence = 1;
    std::list<ReliablePending> queue;
    std::list<ReliablePeer> peers;
};

struct SocketLayerFields {
    int resolver_error = 0;
    // The loopback address, in network order.
    in_addr bind_address{std::endian::native == std::endian::big ? INADDR_LOOPBACK
                                                                 : __builtin_bswap32(INADDR_LOOPBACK)};
};

struct HttpFields {
    // Touched on the main thread only.
    std::vector<HttpRecord*> running;
    std::once_flag curl_once;
    bool curl_ready = false;
    bool used = false;
};

struct NetworkingState {
    NetworkTableFields table;
    ReliableFields reliable;
    SocketLayerFields sockets;
    HttpFields http;
};

// Not constant-initialised: the reliable lists have no constant constructor. Nothing reaches it
// before the program starts.
extern NetworkingState g_networking;
