// Bytes from a peer: a stream split into packets, and datagrams, through to the data delivery.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "engine/buffer/buffer_manager.h"
#include "engine/networking/network_table.h"
#include "engine/networking/vq_socket.h"
#include "engine/support/ds_tables.h"

namespace {

void Deliver(vqSocket* socket, const uint8_t* bytes, int32_t length, void*) {
    network_deliver(socket, bytes, length);
}

// The bytes written into one end of a connected pair, read from the other by the socket.
void Feed(int kind, const uint8_t* data, size_t size, bool stream) {
    int ends[2];
    if (socketpair(AF_UNIX, kind, 0, ends) != 0) return;
    if (size > 0) (void)!write(ends[0], data, size);
    vqSocket socket(stream ? 0 : 1);
    socket.fd = ends[1];
    socket.AllocateReceive(64);
    if (stream) {
        close(ends[0]);
        socket.ReadStream(Deliver, nullptr);
    } else {
        socket.ReadDatagrams(Deliver, nullptr);
        close(ends[0]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Feed(SOCK_STREAM, data, size, true);
    Feed(SOCK_DGRAM, data, size, false);
    buffer_table_reset();
    ds_tables_reset();
    return 0;
}
