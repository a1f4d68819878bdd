/*
 * Gives scripts their sockets and servers as numeric handles into a table of network slots. The
 * create functions take a slot, set up the object and release the slot again if a step fails. The
 * connect and send functions turn a handle back into a socket, take the bytes from a script buffer
 * and pass on the socket's result. Failures reach the script as a result value, in some cases
 * together with an error message, and registration resets the network state first.
 */
#include "engine/networking/network_builtins.h"

#include <algorithm>
#include <string>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/function_common.h"
#include "engine/networking/network_table.h"
#include "engine/networking/reliable_datagrams.h"
#include "engine/networking/socket_layer.h"
#include "engine/networking/vq_server.h"
#include "engine/networking/vq_socket.h"

namespace {

// Reads argument n as an integer. It relies on a variable called args, so helpers that use it have
// to name their parameter that way.
#define I(n) arg_int32(args, n)

// Null for an unknown handle, a slot not in use, or one that holds no socket.
vqSocket* socket_of(int32_t handle) {
    NetworkSlot* s = network_slot(handle);
    return s != nullptr && s->in_use ? s->socket : nullptr;
}

// The bytes a send takes: from the buffer's first byte, never past its end.
bool SendBytes(int32_t buffer_handle, int32_t size, const uint8_t** bytes, int32_t* count) {
    IBuffer* buffer = buffer_get(buffer_handle);
    if (buffer == nullptr) return false;
    *bytes = buffer->m_data;
    *count = std::clamp(size, 0, buffer->m_size);
    return true;
}

double create_socket(int32_t type, bool bound, int32_t port) {
    if (type == 2) builtin_error("Error: Bluetooth not yet implemented");
    const int32_t handle = network_slot_take();
    if (handle < 0) {
        builtin_error("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new vqSocket(type);
    socket->slot = handle;
    socket->AllocateReceive(64 * 1024);
    // From here the slot holds the socket, so the failure paths below release both by destroying
    // the handle and do not delete the socket themselves.
    network_slot(handle)->socket = socket;
    if (bound) {
        if (!socket->Open() || socket->Bind(port) != 0) {
            network_destroy(handle);
            return -1;
        }
        // Recorded only after the bind has succeeded. With type 1 in the other branch, the port
        // chosen by the system is not stored here.
        socket->port = port;
    } else if (type == 1 || type == 4) {
        // A plain datagram socket listens where servers do: the bind address, at a port the system
        // picks, never every interface.
        if (socket->Open() && type == 1 && socket->Bind(0) != 0) {
            network_destroy(handle);
            return -1;
        }
    }
    return handle;
}

double create_server(ScriptValue* args, bool raw) {
    const int32_t type = I(0), port = I(1), maximum = I(2);
    // Both limits are checked before a slot is taken, so a refused count has nothing to release.
    if (maximum >= kMaxServerClients + 1) {
        builtin_error("Maximum number of clients for server must be less than %d on this platform",
                      kMaxServerClients);
        return -1;
    }
    if (maximum <= 0) {
        builtin_error("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (type == 2) builtin_error("Error: Bluetooth not yet implemented");
    const int32_t handle = network_slot_take();
    if (handle < 0) {
        builtin_error("Cannot allocate anymore sockets");
        return -1;
    }
    auto* server = new vqServer(raw);
    // The server enters the slot only after it has started. On failure it is therefore deleted
    // directly, and the handle is destroyed separately to give the slot back.
    if (server->Start(type, port, maximum) != 0) {
        delete server;
        network_destroy(handle);
        return -1;
    }
    server->SetSlot(handle);
    network_slot(handle)->server = server;
    return handle;
}

BUILTIN_ROUTINE(network_create_socket) {
    result_set_real(result, create_socket(I(0), false, 0));
}
BUILTIN_ROUTINE(network_create_socket_ext) {
    result_set_real(result, create_socket(I(0), true, I(1)));
}
BUILTIN_ROUTINE(network_create_server) {
    result_set_real(result, create_server(args, false));
}
BUILTIN_ROUTINE(network_create_server_raw) {
    result_set_real(result, create_server(args, true));
}

// Argument count and types are checked before any argument is read, and the result is 0 on each
// early return. Unlike network_connect_raw, this one connects with the handshake.
BUILTIN_ROUTINE(network_connect) {
    result_set_real(result, 0);
    if (argc != 3) {
        builtin_error("Illegal argument count");
        return;
    }
    if (args[0].kind_of() != VALUE_REAL || args[1].kind_of() != VALUE_STRING ||
        args[2].kind_of() != VALUE_REAL) {
        builtin_error("Illegal argument type");
        return;
    }
    vqSocket* socket = socket_of(I(0));
    if (socket == nullptr) {
        builtin_error("Illegal socket index");
        return;
    }
    result_set_real(result, socket->ConnectWithHandshake(arg_string(args, 1), I(2)));
}

// Connects without the handshake, for peers that do not speak the engine's own protocol. A bad
// handle gives 0 here too.
BUILTIN_ROUTINE(network_connect_raw) {
    result_set_real(result, 0);
    vqSocket* socket = socket_of(I(0));
    if (socket == nullptr) {
        builtin_error("Illegal socket index");
        return;
    }
    result_set_real(result, socket->Connect(arg_string(args, 1), I(2)));
}

// A send on a socket with a buffer's bytes; -1 silently for a free slot or a missing buffer.
template <typename SendWith>
void send_on(ScriptValue& result, ScriptValue* args, SendWith send) {
    vqSocket* socket = network_slot_sender(I(0));
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    if (socket == nullptr || !SendBytes(I(1), I(2), &bytes, &count)) {
        result_set_real(result, -1);
        return;
    }
    result_set_real(result, send(socket, bytes, count));
}

BUILTIN_ROUTINE(network_send_packet) {
    send_on(result, args, [](vqSocket* s, const uint8_t* b, int32_t n) { return s->SendFramed(b, n); });
}

BUILTIN_ROUTINE(network_send_raw) {
    send_on(result, args, [](vqSocket* s, const uint8_t* b, int32_t n) { return s->Send(b, n); });
}

// The arguments are socket, port, buffer and size. A missing socket gives -1 silently, while a
// missing buffer also reports an error.
BUILTIN_ROUTINE(network_send_broadcast) {
    vqSocket* socket = network_slot_sender(I(0));
    if (socket == nullptr) {
        result_set_real(result, -1);
        return;
    }
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    if (!SendBytes(I(2), I(3), &bytes, &count)) {
        builtin_error("Illegal Buffer ID");
        result_set_real(result, -1);
        return;
    }
    const int32_t sent = socket->SendBroadcast(I(1), bytes, count);
    // On success the script gets the clamped payload size, not the socket's own figure: asking for
    // 64 bytes of a 40-byte buffer gives 40.
    result_set_real(result, sent < 0 ? sent : count);
}

// Shared by both datagram built-ins; the arguments are socket, address, port, buffer and size.
void send_udp(ScriptValue& result, ScriptValue* args, bool framed) {
    vqSocket* socket = network_slot_sender(I(0));
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    if (socket == nullptr || !SendBytes(I(3), I(4), &bytes, &count)) {
        result_set_real(result, -1);
        return;
    }
    // Reliable delivery applies to framed sends only. A raw send goes out as a plain datagram even
    // when the socket is set to reliable. The reliable path is given the handle, not the socket.
    if (framed && socket->reliable) {
        result_set_real(result, reliable_send(I(0), arg_string(args, 1), I(2), bytes, count));
        return;
    }
    const int32_t sent = socket->SendDatagram(arg_string(args, 1), I(2), bytes, count, framed);
    // A framed send passes the socket's result through, negative or not. A raw send gives the
    // payload size on success and the negative result on failure.
    result_set_real(result, sent < 0 || framed ? sent : count);
}

BUILTIN_ROUTINE(network_send_udp) {
    send_udp(result, args, true);
}
BUILTIN_ROUTINE(network_send_udp_raw) {
    send_udp(result, args, false);
}

// A name that cannot be resolved gives an empty text, without an error message.
BUILTIN_ROUTINE(network_resolve) {
    std::string text;
    if (net_resolve_text(arg_string(args, 0), &text))
        result_set_text(result, text);
    else
        result_set_text(result, "");
}

BUILTIN_ROUTINE(network_destroy) {
    // The built-in itself carries the prefix F_, as the table below shows, so this calls the slot
    // table's function and not itself.
    network_destroy(I(0));
}

BUILTIN_ROUTINE(network_set_timeout) {
    vqSocket* socket = network_slot_sender(I(0));
    // Without a usable socket the result is 0, not the -1 of the send functions.
    result_set_real(result, socket != nullptr ? socket->SetTimeouts(I(1), I(2)) : 0);
}

// Options 0 and 1 change settings shared by all sockets, and their second argument is the value.
// For options 2, 3 and 4 it is a socket handle instead.
BUILTIN_ROUTINE(network_set_config) {
    const int32_t option = I(0);
    result_set_real(result, 0);
    switch (option) {
        case 0:
            network_config().connect_timeout_ms = I(1);
            return;
        case 1:
            network_config().non_blocking_connect = arg_bool(args, 1);
            return;
        case 2:
        case 3:
        case 4: {
            vqSocket* socket = socket_of(I(1));
            // An unknown handle changes nothing and leaves the result at 0; only an unknown option
            // gives -1.
            if (socket == nullptr) return;
            if (option == 4)
                result_set_real(result, socket->SetAbortiveClose());
            else
                socket->reliable = option == 2;
            // Option 2 has switched reliable sending on for this socket and option 3 off; both
            // leave the result at 0.
            return;
        }
        default:
            builtin_error("network_set_config : unknown parameter");
            result_set_real(result, -1);
    }
}

}  // namespace

void register_network_functions(const BuiltinContext& builtins) {
    // Done before the table is filled, so the built-ins are added on top of a fresh network state.
    network_reset();
    // The number is the argument count, and it has to cover the highest index a function reads:
    // the datagram sends use I(4), so they are listed with 5.
    static constexpr BuiltinEntry kEntries[] = {
        {"network_create_socket", F_network_create_socket, 1},
        {"network_create_socket_ext", F_network_create_socket_ext, 2},
        {"network_create_server", F_network_create_server, 3},
        {"network_create_server_raw", F_network_create_server_raw, 3},
        {"network_connect", F_network_connect, 3},
        {"network_connect_raw", F_network_connect_raw, 3},
        {"network_send_packet", F_network_send_packet, 3},
        {"network_send_raw", F_network_send_raw, 3},
        {"network_send_broadcast", F_network_send_broadcast, 4},
        {"network_send_udp", F_network_send_udp, 5},
        {"network_send_udp_raw", F_network_send_udp_raw, 5},
        {"network_resolve", F_network_resolve, 1},
        {"network_destroy", F_network_destroy, 1},
        {"network_set_timeout", F_network_set_timeout, 3},
        {"network_set_config", F_network_set_config, 2},
    };
    add_builtins(builtins, kEntries);
}
