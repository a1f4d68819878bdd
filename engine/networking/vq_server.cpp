/*
 * Runs a listening server: it accepts or refuses clients, checks their login and passes their data
 * on as events. Poll reads the listener directly for UDP; otherwise it finds the readable sockets
 * and hands them to AcceptClient or ReadClient. client_state is 1 after the greeting, 2 once
 * connected and 3 when closed, and a raw server starts its clients at 2. clients[0] is the
 * listener. SetSlot must follow Start before polling, or events carry the wrong handle.
 */
#include "engine/networking/vq_server.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/code/consoles.h"
#include "engine/networking/network_table.h"
#include "engine/networking/socket_layer.h"
#include "engine/networking/vq_socket.h"

namespace {

// Reaches server_packet through the reader's context pointer and brings back drop, which makes
// ReadClient close a client whose login failed.
struct ClientRead {
    vqServer* server;
    bool drop = false;
};

// A logged-in client's packets and a UDP server's datagrams are data; a greeted client's first
// packet must be the login block.
void server_packet(vqSocket* client, const uint8_t* bytes, int32_t length, void* context) {
    auto* read = static_cast<ClientRead*>(context);
    if (read->server->type == 1 || client->client_state == 2) {
        network_deliver(client, bytes, length);
        return;
    }
    // An event may have destroyed the client while its packets were being read; it is then in
    // state 3 and the rest are ignored.
    if (client->client_state != 1) return;
    if (length == 16 && net_word(bytes) == kLoginWordA && net_word(bytes + 4) == kLoginWordB &&
        net_word(bytes + 8) == 16) {
        uint8_t answer[12];
        net_put_word(answer, kAnswerWordC);
        net_put_word(answer + 4, kAnswerWordD);
        net_put_word(answer + 8, 12);
        client->Send(answer, 12);
        // Set before the event so that ReadClient will report this connection's end as well. The
        // answer has already gone out, so data sent by the event follows it.
        client->client_state = 2;
        network_post_connection(read->server->slot, client->slot, client->port, client->address, true);
        return;
    }
    DebugConsole.Output("ERROR: login failed\n");
    read->drop = true;
}

}  // namespace

vqServer::vqServer(bool raw_server) : raw(raw_server) {}

vqServer::~vqServer() {
    // Accepted clients are not deleted here: their slots hold them, and they may outlive the
    // server.
    delete listener;
    listener = nullptr;
}

// Returns 0, -1 when opening or listening fails, or Bind's result negated. A failure leaves
// listener null, and Poll then returns false at once.
int32_t vqServer::Start(int32_t socket_type, int32_t port, int32_t maximum_clients) {
    max_clients = maximum_clients;
    type = socket_type;
    listener = new vqSocket(socket_type);
    if (listener->OpenForServer() != 0) {
        DebugConsole.Output("Error: Can't open main server socket\n");
        delete listener;
        listener = nullptr;
        return -1;
    }
    const int32_t bound = listener->Bind(port);
    if (bound != 0) {
        DebugConsole.Output("cannot bind port ");
        delete listener;
        listener = nullptr;
        return -bound;
    }
    if (type == 0 && !listener->Listen()) {
        DebugConsole.Output("cannot listen on selected port");
        delete listener;
        listener = nullptr;
        return -1;
    }
    if (type == 1) listener->receive.assign(128 * 1024, 0);
    listener->port = port;
    clients.clear();
    clients.push_back(listener);
    return 0;
}

void vqServer::SetSlot(int32_t handle) {
    slot = handle;
    // The listener shares the server's handle because network_deliver takes an event's id from the
    // receiving socket.
    if (listener != nullptr) listener->slot = handle;
}

// Only takes the client off the list; closing and freeing are left to the caller. Starting at 1
// keeps the listener in place, and client_count does not include it.
bool vqServer::RemoveClient(vqSocket* client) {
    for (size_t i = 1; i < clients.size(); ++i) {
        if (clients[i] != client) continue;
        clients.erase(clients.begin() + long(i));
        --client_count;
        return true;
    }
    return false;
}

void vqServer::AcceptClient() {
    std::string address;
    int32_t peer_port = 0;
    const int fd = listener->Accept(&address, &peer_port);
    if (fd < 0) return;
    // The limit is tested first, so a full server takes no slot. The connection is already
    // accepted, which allows the refusal to be sent.
    const int32_t handle = client_count < max_clients ? network_slot_take() : -1;
    if (handle < 0) {
        DebugConsole.Output("Client Refused: %s\n", address.c_str());
        if (send(fd, kRefusal, 6, MSG_NOSIGNAL) != 6) DebugConsole.Output("send error");
        shutdown(fd, SHUT_RDWR);
        close(fd);
        return;
    }
    auto* client = new vqSocket(fd, 0);
    client->slot = handle;
    client->address = address;
    client->port = listener->port;
    NetworkSlot* s = network_slot(handle);
    s->socket = client;
    s->server_client = true;
    ++client_count;
    clients.push_back(client);
    DebugConsole.Output("Client(%d) Connected: %s\n", handle, address.c_str());
    // With no login to wait for, the connection is announced now; otherwise server_packet
    // announces it after the login.
    if (raw) {
        client->client_state = 2;
        network_post_connection(slot, handle, client->port, address, true);
        return;
    }
    client->client_state = 1;
    if (client->Send(reinterpret_cast<const uint8_t*>(kGreeting), kGreetingSize) < kGreetingSize) {
        RemoveClient(client);
        DebugConsole.Output("send error");
    }
}

bool vqServer::ReadClient(vqSocket* client) {
    ClientRead read{this};
    const bool any = client->ReadStream(server_packet, &read);
    if (any && !read.drop) return true;
    // Worked out before the state becomes 3. A client that did not finish its login was not
    // announced, so its end is not reported either.
    const bool had_connected = client->client_state == 2 && !read.drop;
    if (!read.drop)
        DebugConsole.Output("Client(%d) Disconnected: %s\n", client->slot, client->address.c_str());
    RemoveClient(client);
    client->Close();
    client->client_state = 3;
    // Copied because network_slot_free may delete the client.
    const int32_t handle = client->slot, port = client->port;
    const std::string address = client->address;
    network_slot_free(client);
    if (had_connected) network_post_connection(slot, handle, port, address, false);
    return false;
}

bool vqServer::Poll() {
    if (listener == nullptr || listener->fd < 0) return false;
    if (type == 1) {
        ClientRead read{this};
        return listener->ReadDatagrams(server_packet, &read);
    }
    // Which sockets are readable, without waiting; the list may change while they are served.
    std::vector<pollfd> ready;
    ready.reserve(clients.size());
    for (const vqSocket* s : clients) ready.push_back({s->fd, POLLIN, 0});
    if (poll(ready.data(), ready.size(), 0) <= 0) return false;
    // Has the same order as ready, so index i means the same socket in both even when clients
    // changes below. Clients accepted in this loop wait for the next Poll.
    const std::vector<vqSocket*> polled = clients;
    bool any = false;
    for (size_t i = 0; i < polled.size(); ++i) {
        // Hang-ups and errors count too, so that ReadClient runs and notices the broken
        // connection.
        if ((ready[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        any = true;
        if (polled[i] == listener) {
            AcceptClient();
            continue;
        }
        // Still ours (an earlier client's event may have destroyed the server's list entry).
        bool listed = false;
        // Only addresses are compared. Deletion waits for the end of the pass, so a new client
        // cannot have been given a removed one's address.
        for (const vqSocket* c : clients) listed = listed || c == polled[i];
        if (listed) ReadClient(polled[i]);
    }
    return any;
}
