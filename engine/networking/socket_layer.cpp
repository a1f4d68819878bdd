/*
 * Wraps the system's IPv4 address, error and descriptor calls for the networking code. Lookup
 * failures do not arrive through errno, so net_resolve stores them in the shared state and
 * net_last_error returns them ahead of errno. Call net_last_error straight after the failure,
 * since a later system call may overwrite errno. Addresses are held in network byte order, and
 * net_address_text converts them for display.
 */
#include "engine/networking/socket_layer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/command_line.h"
#include "engine/code/consoles.h"
#include "engine/networking/networking_state.h"

namespace {

in_addr loopback_address() {
    in_addr address{};
    address.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

struct ErrorText {
    int code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {10004, "Error (WSAEINTR): interrupted system call\n"},
    {10009, "Error (WSAEBADF): bad file number\n"},
    {10013, "Error (WSAEACCES): permission denied\n"},
    {10014, "Error (WSAEFAULT): bad address\n"},
    {10022, "Error (WSAEINVAL): invalid argument\n"},
    {10024, "Error (WSAEMFILE): too many open files\n"},
    {10035, "Error (WSAEWOULDBLOCK): operation would block\n"},
    {10036, "Error (WSAEINPROGRESS): operation now in progress\n"},
    {10037, "Error (WSAEALREADY): operation already in progress\n"},
    {10038, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
    {10039, "Error (WSAEDESTADDRREQ): destination address required\n"},
    {10040, "Error (WSAEMSGSIZE): message too long\n"},
    {10041, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
    {10042, "Error (WSAENOPROTOOPT): bad protocol option\n"},
    {10043, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
    {10045, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
    {10060, "Error (WSAETIMEDOUT): Connection timed out.\n"},
    {10061, "Error (WSAECONNREFUSED): Connection refused.\n"},
    {10108, "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n"},
};

// errno values differ between systems, so the common errors are mapped by name to Winsock's
// numbers.
int code_of_errno(int error) {
    switch (error) {
        case 0:
            return 0;
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
            return 10024;
        case EWOULDBLOCK:
            return 10035;
        case EINPROGRESS:
            return 10036;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case EOPNOTSUPP:
            return 10045;
        case EADDRINUSE:
            return 10048;
        case ECONNRESET:
            return 10054;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        default:
            // An error without a case still gets a nonzero number: EPIPE, 32 on Linux, becomes
            // 10032.
            return 10000 + error;
    }
}

}  // namespace

bool net_resolve(const char* name, in_addr* address) {
    if (name == nullptr) return false;
    // Replacing the name lets inet_pton handle it. Neither localhost nor a dotted address then
    // needs a resolver lookup, which can block.
    if (std::strcmp(name, "localhost") == 0) name = "127.0.0.1";
    if (inet_pton(AF_INET, name, address) == 1) return true;
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid; the first result is
    // used.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name, nullptr, &hints, &found);
    if (error != 0 || found == nullptr) {
        // getaddrinfo reports failure in its return value, so one number is kept for all lookup
        // failures. A null name returns earlier and stores nothing.
        g_networking.sockets.resolver_error = 10108;
        return false;
    }
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

std::string net_address_text(const in_addr& address) {
    const uint32_t a = ntohl(address.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", int(a >> 24 & 0xFF), int(a >> 16 & 0xFF),
                  int(a >> 8 & 0xFF), int(a & 0xFF));
    return text;
}

bool net_resolve_text(const char* name, std::string* text) {
    in_addr address{};
    if (!net_resolve(name, &address)) return false;
    *text = net_address_text(address);
    return true;
}

const in_addr& net_bind_address() {
    return g_networking.sockets.bind_address;
}

// Takes dotted addresses only, without a lookup. Null or unreadable text restores loopback rather
// than keeping the previous address.
void net_set_bind_address(const char* dotted) {
    in_addr address{};
    if (dotted != nullptr && inet_pton(AF_INET, dotted, &address) == 1)
        g_networking.sockets.bind_address = address;
    else
        g_networking.sockets.bind_address = loopback_address();
}

int net_last_error() {
    // A stored lookup error is returned once and cleared, so it cannot be taken for the cause of a
    // later failure.
    if (g_networking.sockets.resolver_error != 0) {
        const int code = g_networking.sockets.resolver_error;
        g_networking.sockets.resolver_error = 0;
        return code;
    }
    return code_of_errno(errno);
}

void net_log_error(int code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) DebugConsole.Output("%s", e.text);
}

bool net_dump_enabled() {
    return CommandLine_Options().network_debug;
}

// For 20 bytes it writes two lines, at offsets 00000000 and 00000010, the second holding 4 bytes.
// A count of 0 writes the prefix alone.
void net_hex_dump(const char* prefix, const uint8_t* bytes, size_t count) {
    DebugConsole.Output("%s", prefix);
    for (size_t line = 0; line < count; line += 16) {
        std::string text;
        char part[16];
        std::snprintf(part, sizeof part, "%08x :: ", unsigned(line));
        text += part;
        const size_t end = line + 16 < count ? line + 16 : count;
        for (size_t i = line; i < end; ++i) {
            std::snprintf(part, sizeof part, " %02x", bytes[i]);
            text += part;
        }
        text += '\t';
        for (size_t i = line; i < end; ++i) {
            const char c = char(bytes[i]);
            // Only ASCII letters and digits appear as themselves; a dot stands for the rest,
            // control bytes included.
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            text += ' ';
            text += plain ? c : '.';
        }
        text += '\n';
        DebugConsole.Output("%s", text.c_str());
    }
}

// Nothing is read from the socket. Because 0 also covers a failed call, it cannot be used to
// detect a lost connection.
int net_pending(int fd) {
    int pending = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &pending) != 0) return 0;
    return pending > 0 ? pending : 0;
}

bool net_set_non_blocking(int fd, bool on) {
    // The current flags are read first so that only O_NONBLOCK changes and the others are written
    // back as they were.
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}
