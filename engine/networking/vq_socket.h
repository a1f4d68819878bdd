#pragma once
// A socket of the script networking: TCP (type 0, and 3 polled like it) or UDP (type 1, and 4
// polled like it); type 2 is accepted without a transport. Connects with the greeting handshake,
// sends framed packets and datagrams, and splits a TCP stream into packets.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/networking/vq_socket_types.h"

// The script protocol's packet header: magic, header size, payload size.
constexpr uint32_t kPacketMagic = 0xDEADC0DE;
constexpr uint32_t kDebuggerPacketMagic = 0xBE11C0DE;
constexpr int32_t kPacketHeaderSize = 12;
// The largest packet a peer may announce; a larger announcement closes the connection.
constexpr int32_t kMaxPacketSize = 16 * 1024 * 1024;

// The handshake texts.
constexpr char kGreeting[] = "PV:Kelmor-Connect";  // sent with its NUL: 18 bytes
constexpr int32_t kGreetingSize = 18;
constexpr char kRefusal[] = "PV:BYE";  // sent without its NUL: 6 bytes
// The protocol's fixed check words: A and B in the login block, C and D in the answer.
constexpr uint32_t kLoginWordA = 0x5157424Bu, kLoginWordB = 0x6C6F6769u;
constexpr uint32_t kAnswerWordC = 0x41434B21u, kAnswerWordD = 0x0BADF00Du;

NetworkConfig& network_config();

class vqSocket;
// Receives one whole packet (header included) or one run of raw bytes.
using PacketHandler = void (*)(vqSocket* socket, const uint8_t* bytes, int32_t length, void* context);

class vqSocket {
public:
    explicit vqSocket(int32_t type);
    // An accepted client: holds the OS socket and a 4096-byte receive block.
    vqSocket(int fd, int32_t type);
    ~vqSocket();
    vqSocket(const vqSocket&) = delete;
    vqSocket& operator=(const vqSocket&) = delete;

    void AllocateReceive(size_t bytes) { receive.assign(bytes, 0); }
    // Makes the OS socket: datagram for type 1, stream for the others.
    bool Open();
    // A server's socket: TCP without delay and lingering off, or UDP; non-blocking with the
    // timeouts applied. 0, or -1 without a socket.
    int32_t OpenForServer();
    // Binds to the bind address at the port (retrying with SO_REUSEADDR); 0 or the error number.
    int32_t Bind(int32_t port);
    bool Listen();
    // Accepts a pending client; its OS socket, or -1.
    int Accept(std::string* address, int32_t* peer_port);

    int32_t Send(const uint8_t* bytes, int32_t length);
    int32_t SendFramed(const uint8_t* bytes, int32_t length);
    // One datagram to the address; header + length, -1 unresolved, -2 failed, -3 short.
    int32_t SendDatagram(const char* address, int32_t to_port, const uint8_t* bytes, int32_t length,
                         bool framed);
    // One datagram to 255.255.255.255: 0, -1 no broadcast socket, -2 failed, -3 short.
    int32_t SendBroadcast(int32_t to_port, const uint8_t* bytes, int32_t length);
    int32_t SetTimeouts(int32_t receive_ms, int32_t send_ms);
    int32_t SetAbortiveClose();

    // Connects (blocking, or started only in non-blocking mode); 0 or a negative error.
    int32_t Connect(const char* address_text, int32_t to_port);
    // Connects and runs the greeting handshake; 0 or a negative error.
    int32_t ConnectWithHandshake(const char* address_text, int32_t to_port);
    // Per frame: -1 nothing to report, 0 the connect (and handshake) failed, 1 it succeeded.
    int32_t ConnectProgress();

    // Reads what the stream has pending and hands over each whole packet; false when nothing was
    // read (the peer closed, or a packet announced more than the cap and the socket was closed).
    bool ReadStream(PacketHandler handler, void* context);
    // Reads every waiting datagram (empty ones too); each goes to the handler with the sender kept in
    // the socket. True when any was read.
    bool ReadDatagrams(PacketHandler handler, void* context);

    void Close();

    int fd = -1;
    int broadcast_fd = -1;
    int32_t type = 0;
    // 0 none, 1 greeting sent and login awaited, 2 logged in, 3 closed.
    int32_t client_state = 0;
    bool debugger = false;
    bool connecting = false;
    bool handshake_after_connect = false;
    bool handshake_running = false;
    bool reliable = false;
    int32_t handshake_state = 0;
    int64_t handshake_start = 0;
    int64_t connect_start = 0;
    std::vector<uint8_t> receive;
    std::vector<uint8_t> send_block;
    int32_t slot = -1;
    std::string address;
    int32_t port = 0;
    int32_t receive_timeout = 120;
    int32_t send_timeout = 120;
    // 0 nothing started, -1 raw bytes, otherwise header + payload bytes.
    int32_t expected = 0;
    int32_t received = 0;

private:
    // The header and the payload into the send block.
    void Frame(const uint8_t* bytes, int32_t length);
    // Waits up to the time for some of the bytes wanted, polling the servers meanwhile.
    int32_t WaitForData(int32_t milliseconds, int32_t wanted);
    // 0 failed, 1 waiting, 2 done.
    int32_t HandshakeStep();
    bool SendLogin();
    bool IsAnswer(const uint8_t* bytes) const;
};

// Little-endian words of the protocol.
uint32_t net_word(const uint8_t* bytes);
void net_put_word(uint8_t* bytes, uint32_t value);
