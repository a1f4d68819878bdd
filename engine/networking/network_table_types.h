#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kNetworkSlots = 1024;

class vqSocket;
class vqServer;

struct NetworkSlot {
    bool in_use = false;
    // Given by a server to one of its accepted clients: the server polls it.
    bool server_client = false;
    vqSocket* socket = nullptr;
    vqServer* server = nullptr;
};
