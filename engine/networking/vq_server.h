#pragma once
// A TCP or UDP server of the script networking: accepts up to its maximum of clients (each takes
// a socket slot), greets them and checks their login (unless raw), and polls them once per frame.

#include <cstdint>
#include <vector>

class vqSocket;

class vqServer {
public:
    explicit vqServer(bool raw_server);
    ~vqServer();
    vqServer(const vqServer&) = delete;
    vqServer& operator=(const vqServer&) = delete;

    // 0, or negative when the listening socket cannot be made, bound or listened on.
    int32_t Start(int32_t socket_type, int32_t port, int32_t maximum_clients);
    // Accepts, reads and drops clients; whether anything happened.
    bool Poll();
    // Whether the client was in the list (the count drops when it was).
    bool RemoveClient(vqSocket* client);
    void SetSlot(int32_t handle);

    vqSocket* listener = nullptr;
    // The listening socket first, then the clients.
    std::vector<vqSocket*> clients;
    int32_t slot = -1;
    bool raw = false;
    int32_t type = 0;
    int32_t max_clients = 1014;
    int32_t client_count = 0;

private:
    void AcceptClient();
    // Reads one client; false when it is gone.
    bool ReadClient(vqSocket* client);
};

// The most clients a server can take (its select set holds 1024 sockets, one its own).
constexpr int32_t kMaxServerClients = 1014;
