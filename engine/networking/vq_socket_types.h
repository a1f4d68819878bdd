/*
 * Holds the connect settings and their defaults, apart from the socket class.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class vqSocket;

// The settings network_set_config changes.
struct NetworkConfig {
    int32_t connect_timeout_ms = 50000;
    bool non_blocking_connect = false;
};
