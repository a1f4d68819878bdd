/*
 * Defines the storage for the networking record declared in the header.
 */
#include "engine/networking/networking_state.h"

#include <memory>

NetworkingState g_networking;
