#include "engine/networking/networking_reset.h"

#include <memory>

#include "engine/networking/network_table.h"
#include "engine/networking/networking_state.h"

NetworkingState g_networking;

void networking_state_reset() {
    network_reset();
    // The record holds a once flag, which is rebuilt rather than assigned.
    std::destroy_at(&g_networking);
    std::construct_at(&g_networking);
}
