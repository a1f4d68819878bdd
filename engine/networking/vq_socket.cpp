/*
 * Opens, connects, reads and writes the sockets of the script networking, and keeps a half-read
 * packet or a half-done connect in the socket between calls. A blocking connect waits inside
 * Connect and WaitForData. A non-blocking one only starts there, and ConnectProgress then carries
 * it and its handshake forward a step per call. Stream reads gather bytes in the receive block
 * until a header tells how long the packet is, then pass it to the handler, while outgoing framed
 * data is built in the send block. Closing sets the descriptor to -1, which many of the methods
 * test before they touch the socket.
 */
#include "engine/networking/vq_socket.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/code/consoles.h"
#include "engine/io/clock.h"
#include "engine/networking/network_table.h"
#include "engine/networking/networking_state.h"
#include "engine/networking/socket_layer.h"

namespace {

// The microsecond part must stay below one million, hence the split: 1500 ms becomes 1 s and
// 500000 us.
timeval Milliseconds(int32_t ms) {
    timeval t{};
    t.tv_sec = ms / 1000;
    t.tv_usec = (ms % 1000) * 1000;
    return t;
}

bool SetOption(int fd, int level, int name, const void* value, socklen_t size) {
    if (setsockopt(fd, level, name, value, size) == 0) return true;
    DebugConsole.Output("Error (0x%08x): Could not set socket option\n", unsigned(net_last_error()));
    return false;
}

// Whether the socket is ready within the time (writable when asked, else readable).
bool Ready(int fd, bool writable, int32_t ms) {
    // FD_SET on a descriptor at or past FD_SETSIZE would write outside the set, so such a socket
    // counts as not ready.
    if (fd < 0 || fd >= FD_SETSIZE) return false;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval t = Milliseconds(ms);
    const int n =
        writable ? select(fd + 1, nullptr, &set, nullptr, &t) : select(fd + 1, &set, nullptr, nullptr, &t);
    // A timeout (0) and a failed select (-1) both read as not ready.
    return n > 0;
}

// Gives the pending error of the socket, 0 for none, or -1 when even the query fails, so a caller
// can treat anything but 0 as failure.
int socket_error(int fd) {
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return -1;
    return error;
}

// The host is already in network byte order; only the port needs turning, and it is cut to 16 bits
// first.
sockaddr_in AddressOf(const in_addr& host, int32_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = host;
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Whether the first count bytes (fewer than a header) could begin a packet header.
bool is_header_start(const uint8_t* bytes, int32_t count) {
    // Only the magic and the header size are compared, since the length after them can be
    // anything. Both magics begin with the bytes DE C0 on the wire, so a lone DE already counts as
    // a possible start.
    uint8_t starts[2][8];
    net_put_word(starts[0], kPacketMagic);
    net_put_word(starts[0] + 4, 12);
    net_put_word(starts[1], kDebuggerPacketMagic);
    net_put_word(starts[1] + 4, 44);
    const size_t n = size_t(count < 8 ? count : 8);
    return std::memcmp(bytes, starts[0], n) == 0 || std::memcmp(bytes, starts[1], n) == 0;
}

// The product is taken in 64 bits; in 32 it would overflow above 2147483 ms, about 35 minutes.
bool Elapsed(int64_t since, int32_t ms) {
    return time_microseconds() - since >= int64_t(ms) * 1000;
}

}  // namespace

// Hands out the shared settings themselves, so a change also reaches connects under way:
// HandshakeStep and ConnectProgress read the timeout anew on each call.
NetworkConfig& network_config() {
    return g_networking.table.config;
}

// Built byte by byte, so neither the host's byte order nor the alignment of the pointer matters.
// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a
// signed int.
uint32_t net_word(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void net_put_word(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

vqSocket::vqSocket(int32_t socket_type) : type(socket_type) {}

vqSocket::vqSocket(int accepted, int32_t socket_type) : fd(accepted), type(socket_type) {
    receive.assign(4096, 0);
}

vqSocket::~vqSocket() {
    Close();
    // Close deals with the main descriptor only, so the broadcast socket is released here.
    if (broadcast_fd >= 0) close(broadcast_fd);
}

// Does nothing when a socket is already held, so the descriptor is not replaced and lost.
bool vqSocket::Open() {
    if (fd >= 0) return true;
    fd = socket(AF_INET, type == 1 ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (fd < 0) {
        DebugConsole.Output("Error: Can't create socket\n");
        return false;
    }
    SetTimeouts(receive_timeout, send_timeout);
    return true;
}

int32_t vqSocket::OpenForServer() {
    if (type != 0 && type != 1) return -1;
    fd = socket(AF_INET, type == 0 ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (fd < 0) {
        DebugConsole.Output("Error: Can't create socket\n");
        return -1;
    }
    // The stream options make no sense for UDP, so they are set for type 0 only. When one fails
    // the descriptor stays in the object, to be released by Close or the destructor.
    if (type == 0) {
        const int on = 1;
        const linger off{0, 0};
        if (!SetOption(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) ||
            !SetOption(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off))
            return -1;
    }
    if (!net_set_non_blocking(fd, true)) DebugConsole.Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(receive_timeout, send_timeout) == 0 ? 0 : -1;
}

// Returns a positive error number, unlike the methods that report failure as a negative value, so
// test the result against 0.
int32_t vqSocket::Bind(int32_t at_port) {
    const sockaddr_in a = AddressOf(net_bind_address(), at_port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
    DebugConsole.Output("Error (0x%8x): Can't bind port\n", unsigned(net_last_error()));
    DebugConsole.Output("Setting SO_REUSEADDR and retrying...");
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
    // Taken before the logging call, which could change the last error.
    const int code = net_last_error();
    DebugConsole.Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", unsigned(code));
    return code;
}

bool vqSocket::Listen() {
    if (listen(fd, 5) == 0) return true;
    DebugConsole.Output("Error: Can't listen to socket\n");
    return false;
}

// On failure the two outputs are left as they were.
int vqSocket::Accept(std::string* peer_address, int32_t* peer_port) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    const int client = accept(fd, reinterpret_cast<sockaddr*>(&a), &size);
    if (client < 0) {
        net_log_error(net_last_error());
        return -1;
    }
    *peer_address = net_address_text(a.sin_addr);
    *peer_port = ntohs(a.sin_port);
    return client;
}

// Returns what the system call took, which can be less than the length. MSG_NOSIGNAL turns a write
// to a closed connection into an error result instead of a SIGPIPE that would end the process.
int32_t vqSocket::Send(const uint8_t* bytes, int32_t length) {
    if (fd < 0 || length < 0) return -1;
    return int32_t(send(fd, bytes, size_t(length), MSG_NOSIGNAL));
}

// Each call overwrites the send block. A payload of 5 bytes gives 17: the magic, the word 12, the
// word 5, then the payload. An empty payload skips the copy, so its pointer is not used.
void vqSocket::Frame(const uint8_t* bytes, int32_t length) {
    send_block.resize(size_t(kPacketHeaderSize) + size_t(length));
    net_put_word(&send_block[0], kPacketMagic);
    net_put_word(&send_block[4], uint32_t(kPacketHeaderSize));
    net_put_word(&send_block[8], uint32_t(length));
    if (length > 0) std::memcpy(&send_block[kPacketHeaderSize], bytes, size_t(length));
}

// The result counts the header as well: a payload of 5 bytes sent whole returns 17.
int32_t vqSocket::SendFramed(const uint8_t* bytes, int32_t length) {
    if (length < 0) return -1;
    Frame(bytes, length);
    if (net_dump_enabled()) net_hex_dump("WRI : ", send_block.data(), send_block.size());
    return Send(send_block.data(), kPacketHeaderSize + length);
}

int32_t vqSocket::SendDatagram(const char* to, int32_t to_port, const uint8_t* bytes, int32_t length,
                               bool framed) {
    in_addr host{};
    // The name is resolved before the socket is looked at, so an unknown host gives -1 even when
    // the socket is closed.
    if (!net_resolve(to, &host)) return -1;
    if (fd < 0 || length < 0) return -2;
    const uint8_t* data = bytes;
    int32_t total = length;
    if (framed) {
        Frame(bytes, length);
        data = send_block.data();
        total = kPacketHeaderSize + length;
    }
    const sockaddr_in a = AddressOf(host, to_port);
    const ssize_t sent =
        sendto(fd, data, size_t(total), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (sent < 0) return -2;
    if (sent < total) return -3;
    return total;
}

int32_t vqSocket::SendBroadcast(int32_t to_port, const uint8_t* bytes, int32_t length) {
    // Made on first use and kept for later calls. It is apart from the main descriptor, so a TCP
    // socket can broadcast too.
    if (broadcast_fd < 0) {
        broadcast_fd = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        if (broadcast_fd < 0 || setsockopt(broadcast_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
            return -1;
    }
    in_addr all{};
    all.s_addr = htonl(INADDR_BROADCAST);
    const sockaddr_in a = AddressOf(all, to_port);
    const ssize_t sent = sendto(broadcast_fd, bytes, size_t(length), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (sent < 0) return -2;
    if (sent < length) return -3;
    return 0;
}

// The values are stored even without a socket, and Open or OpenForServer applies them once there
// is one. Failure returns the positive error number.
int32_t vqSocket::SetTimeouts(int32_t receive_ms, int32_t send_ms) {
    receive_timeout = receive_ms;
    send_timeout = send_ms;
    if (fd < 0) return 0;
    const timeval r = Milliseconds(receive_ms), s = Milliseconds(send_ms);
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r) != 0) return net_last_error();
    if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &s, sizeof s) != 0) return net_last_error();
    return 0;
}

int32_t vqSocket::SetAbortiveClose() {
    // Lingering on with a time of zero makes the close reset the connection and drop unsent data
    // rather than finish in order.
    const linger now{1, 0};
    if (fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now) != 0) {
        const int code = net_last_error();
        DebugConsole.Output("Error (0x%08x): Could not set socket option\n", unsigned(code));
        return code;
    }
    return 0;
}

int32_t vqSocket::Connect(const char* address_text, int32_t to_port) {
    in_addr host{};
    if (!net_resolve(address_text, &host)) return -1;
    address = net_address_text(host);
    port = to_port;
    if (fd < 0) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Non-blocking comes before the connect, so that the wait is bounded by the configured timeout
    // and not by the system's own.
    if (!net_set_non_blocking(fd, true))
        DebugConsole.Output("ioctlsocket failed with error: %ld\n", long(net_last_error()));
    const sockaddr_in a = AddressOf(host, to_port);
    // EINPROGRESS is the usual outcome of a non-blocking connect, not a failure; the result shows
    // later, when the socket turns writable.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS &&
        errno != EWOULDBLOCK) {
        // Saved before Close can overwrite it, and negated on return to keep errors below 0.
        const int code = net_last_error();
        DebugConsole.Output("Error (0x%8x): Could not set socket option\n", unsigned(code));
        Close();
        return -code;
    }
    // Here 0 means only that the connect has started; ConnectProgress reports how it ends.
    if (network_config().non_blocking_connect) {
        connecting = true;
        connect_start = time_microseconds();
        return 0;
    }
    if (!Ready(fd, true, network_config().connect_timeout_ms)) {
        DebugConsole.Output("Socket timeout connecting\n");
        Close();
        return -1;
    }
    if (socket_error(fd) == 0) net_set_non_blocking(fd, false);
    return 0;
}

// The third word is the size of the block itself, 16 bytes. A short send counts as failure.
bool vqSocket::SendLogin() {
    uint8_t login[16];
    net_put_word(login, kLoginWordA);
    net_put_word(login + 4, kLoginWordB);
    net_put_word(login + 8, 16);
    net_put_word(login + 12, 0);
    return Send(login, 16) == 16;
}

// Reads 12 bytes without a length check, so callers must have received that many first.
bool vqSocket::IsAnswer(const uint8_t* bytes) const {
    return net_word(bytes) == kAnswerWordC && net_word(bytes + 4) == kAnswerWordD &&
           net_word(bytes + 8) == 12;
}

// Returns after the first successful read, possibly with fewer bytes than wanted, and 0 when the
// time runs out. The bytes land at the start of the receive block, over whatever was there. Data
// is looked for before the clock, so even a zero wait tries once.
int32_t vqSocket::WaitForData(int32_t milliseconds, int32_t wanted) {
    const int64_t start = time_microseconds();
    for (;;) {
        const int pending = net_pending(fd);
        if (pending > 0) {
            const int32_t count = pending < wanted ? pending : wanted;
            if (receive.size() < size_t(count)) receive.resize(size_t(pending) + 16 * 1024);
            const ssize_t n = recv(fd, receive.data(), size_t(count), 0);
            if (n > 0) return int32_t(n);
        }
        if (Elapsed(start, milliseconds) || fd < 0) return 0;
        // Servers keep running during the wait, so one in this same program can greet the client
        // that is waiting here.
        network_poll_servers();
        // Sleeps for up to 1 ms when nothing is pending, which keeps the loop from spinning.
        if (net_pending(fd) == 0) Ready(fd, false, 1);
    }
}

int32_t vqSocket::ConnectWithHandshake(const char* address_text, int32_t to_port) {
    const int32_t connected = Connect(address_text, to_port);
    if (connected != 0) return connected;
    if (network_config().non_blocking_connect) {
        handshake_after_connect = true;
        return 0;
    }
    // The order is fixed by the protocol: 18 bytes in, 16 out, 12 in. The chain stops at the first
    // part that fails, so no login goes out after a wrong greeting.
    if (WaitForData(5000, kGreetingSize) == kGreetingSize &&
        std::memcmp(receive.data(), kGreeting, kGreetingSize) == 0 && SendLogin() &&
        WaitForData(5000, 12) == 12 && IsAnswer(receive.data())) {
        DebugConsole.Output("Socket Connected.\n");
        return 0;
    }
    Close();
    return -1;
}

// Runs one step per call and never waits. The states go 0 (start the clock), 1 (await the
// greeting), 3 (await the answer); a failure closes the socket before returning 0.
int32_t vqSocket::HandshakeStep() {
    const int32_t timeout = network_config().connect_timeout_ms;
    switch (handshake_state) {
        case 0:
            handshake_start = time_microseconds();
            VerboseConsole.Output("handshake start %lld\n", static_cast<long long>(handshake_start));
            handshake_state = 1;
            return 1;
        case 1: {
            const int pending = net_pending(fd);
            VerboseConsole.Output("handshake wait1 peek %d\n", pending);
            const bool expired = Elapsed(handshake_start, timeout);
            // A partial greeting is left in the system's buffer and only counted, so nothing has
            // to be kept between calls. With 10 of 18 bytes pending it keeps waiting until the
            // time is up.
            if (!expired && pending < kGreetingSize) return 1;
            if (pending == kGreetingSize) {
                uint8_t greeting[kGreetingSize];
                const ssize_t n = recv(fd, greeting, kGreetingSize, 0);
                VerboseConsole.Output("handshake wait1 read %d\n", int(n));
                if (n == kGreetingSize && std::memcmp(greeting, kGreeting, kGreetingSize) == 0 &&
                    SendLogin()) {
                    // The clock restarts, giving the answer a full timeout of its own.
                    handshake_start = time_microseconds();
                    handshake_state = 3;
                    return 1;
                }
            }
            Close();
            return 0;
        }
        case 3: {
            const int pending = net_pending(fd);
            VerboseConsole.Output("handshake wait2 peek %d\n", pending);
            if (pending == 12) {
                uint8_t answer[12];
                if (recv(fd, answer, 12, 0) == 12 && IsAnswer(answer)) {
                    DebugConsole.Output("Socket Connected.\n");
                    return 2;
                }
                Close();
                return 0;
            }
            // Nothing (or the wrong amount) until the time runs out fails.
            if (Elapsed(handshake_start, timeout)) {
                Close();
                return 0;
            }
            return 1;
        }
        default:
            Close();
            return 0;
    }
}

int32_t vqSocket::ConnectProgress() {
    if (connecting) {
        // Reading the socket's error clears it: read it once.
        const bool writable = Ready(fd, true, 0);
        const int error = writable ? socket_error(fd) : 0;
        // A failed connect also makes the socket writable, so the error has to be 0 as well before
        // it counts as connected.
        if (writable && error == 0) {
            connecting = false;
            connect_start = 0;
            if (!handshake_after_connect) return 1;
            // Control falls through to the block below, so the first handshake step runs in this
            // same call.
            handshake_state = 0;
            handshake_running = true;
        } else if (writable || Elapsed(connect_start, network_config().connect_timeout_ms)) {
            connecting = false;
            Close();
            return 0;
        } else {
            return -1;
        }
    }
    if (handshake_running) {
        const int32_t step = HandshakeStep();
        if (step == 1) return -1;
        handshake_running = false;
        // Translates the step's result: 2 (done) becomes 1, and 0 stays 0 for failure.
        return step == 2 ? 1 : 0;
    }
    return -1;
}

// The expected and received counts live in the socket, so a header or packet cut off by the end of
// the pending data is resumed by the next call.
bool vqSocket::ReadStream(PacketHandler handler, void* context) {
    if (fd < 0) return false;
    if (receive.empty()) receive.assign(4096, 0);
    bool any = false;
    for (;;) {
        if (expected == 0) {
            // A stream socket that selects readable with nothing pending has been closed by its peer.
            const int pending = net_pending(fd);
            if (pending <= 0) break;
            // Never reads past the header, so that its length is known before any payload is
            // taken: with 5 bytes held, at most 7 more are read.
            const int32_t want = kPacketHeaderSize - received;
            const ssize_t n =
                recv(fd, &receive[size_t(received)], size_t(pending < want ? pending : want), 0);
            if (n <= 0) break;
            any = true;
            received += int32_t(n);
            // A header that arrives in pieces is kept until it is whole.
            if (received < kPacketHeaderSize && is_header_start(receive.data(), received)) continue;
            // Taken as raw bytes unless the checks below recognise a whole header.
            expected = -1;
            if (received == kPacketHeaderSize) {
                const uint32_t magic = net_word(&receive[0]), header = net_word(&receive[4]);
                if ((magic == kPacketMagic && header == 12) ||
                    (magic == kDebuggerPacketMagic && header == 44)) {
                    // The script length covers the payload only, so 5 means 17 bytes in all, while
                    // the debugger length is already the whole. The sum is made in 64 bits because
                    // a length of 0xFFFFFFFF plus 12 would wrap to 11 and slip under the cap.
                    const uint32_t length = net_word(&receive[8]);
                    const uint64_t whole =
                        magic == kPacketMagic ? uint64_t(length) + kPacketHeaderSize : length;
                    if (whole > uint64_t(kMaxPacketSize) || whole < uint64_t(kPacketHeaderSize)) {
                        DebugConsole.Output("Network: a packet of %llu bytes is refused; connection closed\n",
                                            static_cast<unsigned long long>(whole));
                        expected = received = 0;
                        Close();
                        return false;
                    }
                    // The block grows as the bytes arrive, not to what the header announces.
                    expected = int32_t(whole);
                }
            }
        }
        // Asked again, because the header read above has used up some of what was pending.
        const int pending = net_pending(fd);
        if (expected > 0) {
            if (received < expected && pending > 0) {
                const int32_t want = expected - received < pending ? expected - received : pending;
                // At least doubles, but not past the packet's size: with a full block of 4096,
                // 1000 bytes pending and 100000 expected, it grows to 8192.
                if (receive.size() < size_t(received) + size_t(want))
                    receive.resize(std::min(size_t(expected),
                                            std::max(size_t(received) + size_t(want), receive.size() * 2)));
                const ssize_t n = recv(fd, &receive[size_t(received)], size_t(want), 0);
                if (n <= 0) break;
                any = true;
                received += int32_t(n);
            }
            // Tested before the pending count, since a packet without payload is complete as soon
            // as its header is in. The counts are reset after the handler returns, so the handler
            // must neither delete this socket nor call ReadStream on it.
            if (received == expected) {
                handler(this, receive.data(), expected, context);
                expected = received = 0;
                continue;
            }
            if (pending <= 0) break;
            continue;
        }
        // Raw bytes: as much as is pending, doubling the block when it fills.
        if (pending <= 0) break;
        if (size_t(received) == receive.size()) {
            // At the cap the reading stops; the bytes held are handed over below and the rest
            // waits for the next call.
            if (receive.size() * 2 > size_t(kMaxPacketSize)) break;
            receive.resize(receive.size() * 2);
        }
        const size_t room = receive.size() - size_t(received);
        const ssize_t n =
            recv(fd, &receive[size_t(received)], size_t(pending) < room ? size_t(pending) : room, 0);
        if (n <= 0) break;
        any = true;
        received += int32_t(n);
    }
    // A raw run goes out in one piece, and the reset makes the next bytes be tested for a header
    // again.
    if (expected == -1 && received > 0) {
        handler(this, receive.data(), received, context);
        expected = received = 0;
    }
    return any;
}

bool vqSocket::ReadDatagrams(PacketHandler handler, void* context) {
    bool any = false;
    // The bound keeps a steady sender from holding the caller here without end.
    for (int guard = 0; guard < 4096; ++guard) {
        // Readiness, not the pending count: an empty datagram leaves nothing pending yet must be read.
        pollfd ready{fd, POLLIN, 0};
        if (fd < 0 || poll(&ready, 1, 0) <= 0 || (ready.revents & POLLIN) == 0) break;
        const int pending = net_pending(fd);
        if (receive.size() < size_t(pending)) receive.resize(receive.size() + 32 * 1024);
        sockaddr_in from{};
        socklen_t size = sizeof from;
        // MSG_DONTWAIT matters even after the poll: a datagram reported as ready can still be
        // discarded, for instance for a bad checksum, and a plain read would then block.
        const ssize_t n = recvfrom(fd, receive.data(), receive.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) break;
        any = true;
        // Each datagram overwrites the sender, so a handler that wants to reply later must copy
        // the address and port.
        address = net_address_text(from.sin_addr);
        port = ntohs(from.sin_port);
        handler(this, receive.data(), int32_t(n), context);
    }
    return any;
}

// May be called repeatedly. It leaves the connect flags, the packet counts and the broadcast
// socket as they are.
void vqSocket::Close() {
    if (fd < 0) return;
    shutdown(fd, SHUT_RDWR);
    close(fd);
    fd = -1;
}
