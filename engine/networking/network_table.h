#pragma once
// The socket table of the script networking: 1024 slots whose numbers are the scripts' socket
// handles, each holding a socket or a server; the network event (asynchronous Other event 68 with
// its map in async_load), and the frame's networking pass.

#include <cstdint>
#include <string>

#include "engine/networking/network_table_types.h"

class vqSocket;
class vqServer;

constexpr int32_t kNetworkEventSubtype = 68;

// The lowest free slot, marked in use with nothing in it; -1 when the table is full.
int32_t network_slot_take();
NetworkSlot* network_slot(int32_t handle);
// Frees the slot that holds the socket and destroys it (and the slot's server); its handle or -1.
int32_t network_slot_free(vqSocket* socket);
// The socket a send uses: the slot's socket or its server's listening socket; null for a free or
// outside slot.
vqSocket* network_slot_sender(int32_t handle);

// The network events.
void network_post_connection(int32_t server, int32_t client, int32_t port, const std::string& ip,
                             bool connected);
void network_post_connect_result(const vqSocket* socket, bool succeeded);
// Network data delivery: the payload of a framed packet, or all the bytes, in a buffer of its
// own for the event (type 3).
void network_deliver(vqSocket* socket, const uint8_t* bytes, int32_t length);

// The frame's networking pass: connect progress, servers, plain sockets.
void network_poll();
// Polls every server (a blocking connect waiting for its handshake keeps servers answering).
void network_poll_servers();
// network_destroy of one slot, and of all (shut-down).
void network_destroy(int32_t handle);
void network_destroy_all();
// Empties the table and the settings (registration and tests).
void network_reset();
