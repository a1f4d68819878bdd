// The script networking over loopback: servers and clients of one process, the greeting
// handshake, framed packets over TCP and datagrams, and the network event's async_load map.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/crc32.h"
#include "engine/io/async_request.h"
#include "engine/networking/network_builtins.h"
#include "engine/networking/network_table.h"
#include "engine/networking/reliable_datagrams.h"
#include "engine/networking/vq_server.h"
#include "engine/networking/vq_socket.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/networking/free_port.h"

namespace {

// One network event as async_load showed it, with the bytes of its buffer.
struct NetworkEvent {
    std::map<std::string, double> reals;
    // Takes the value of a text entry whatever its key is; the numbers go into reals under their
    // keys.
    std::string ip;
    std::string bytes;
    double Real(const char* key) const {
        const auto found = reals.find(key);
        // A missing key gives a number that no test expects, so a comparison fails instead of
        // passing on a default 0.
        return found == reals.end() ? -999 : found->second;
    }
};
std::vector<NetworkEvent> g_network_events;

// Runs inside the event and copies what the tests need, because they look at it after the event
// has ended. An event without a map is still recorded, empty, so it counts.
void RecordNetworkEvent(int32_t subtype) {
    if (subtype != kNetworkEventSubtype) return;
    NetworkEvent event;
    DsLock lock;
    if (CDS_Map* map = ds_map_lookup(async_load_get())) {
        for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node)) {
            const std::string key = value_get_text(&node->key);
            if (node->value.kind_of() == VALUE_STRING)
                event.ip = value_get_text(&node->value);
            else
                event.reals[key] = node->value.real;
        }
    }
    // Type 3 is the data event, the one whose bytes are wanted. In these tests type 1 reports a
    // new client, type 2 a lost one and type 4 the outcome of a connect.
    if (event.Real("type") == 3) {
        const IBuffer* buffer = buffer_get(int32_t(event.Real("buffer")));
        if (buffer != nullptr)
            event.bytes.assign(reinterpret_cast<const char*>(buffer->m_data), size_t(buffer->m_size));
    }
    g_network_events.push_back(event);
}

class NetworkTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        // Makes the network built-ins known by name; call_builtin in the tests depends on it.
        collect_builtins(register_network_functions);
        previous_runner_ = async_set_event_runner(RecordNetworkEvent);
        g_network_events.clear();
    }
    void TearDown() override {
        // The network goes down first, while the recorder, the buffers and the maps are still in
        // place. Tests therefore need not close their sockets.
        network_reset();
        async_set_event_runner(previous_runner_);
        buffer_table_reset();
        ds_tables_reset();
        ErrorCaptureTest::TearDown();
    }
    static double Real(const char* name, std::vector<ScriptValue> args) {
        return call_builtin(name, std::move(args)).real;
    }
    // A buffer holding the text's bytes.
    static double Buffer(const std::string& bytes) {
        // Sized to the text exactly, so the copy fills it to the end. The handle is not freed by
        // the tests; the buffer table's reset in TearDown takes care of it.
        const int32_t handle = buffer_new(int32_t(bytes.size()), 0, 1);
        std::memcpy(buffer_get(handle)->m_data, bytes.data(), bytes.size());
        return handle;
    }
    // Polls until the number of events is reached.
    static void PollFor(size_t events) {
        // Returns once there are at least this many events, and a timeout here does not end the
        // test. That is why callers follow with an ASSERT_EQ on the exact count before they index
        // the list.
        EXPECT_TRUE(harness::WaitUntil(
            std::to_string(events) + " network events",
            [events] { return g_network_events.size() >= events; }, network_poll, harness::kWaitBound,
            std::chrono::milliseconds(2)));
    }
    // A raw server in slot 0 on a free port and a raw client socket (1) connected to it from the
    // host, the server's connect event polled in.
    static void ConnectRawClient(const char* host) {
        // A failed ASSERT in a helper only leaves the helper, so the tests call this inside
        // ASSERT_NO_FATAL_FAILURE to stop as well. Afterwards handle 0 is the server, 1 the client
        // and 2 the accepted connection.
        const int port = FreePort();
        ASSERT_EQ(Real("network_create_server_raw", {0, port, 4}), 0);
        ASSERT_EQ(Real("network_create_socket", {0}), 1);
        ASSERT_EQ(Real("network_connect_raw", {1, host, port}), 0);
        PollFor(1);
        ASSERT_EQ(g_network_events.size(), 1u);
    }
    // Builds by hand what network_send_packet puts on the wire: three 4-byte words, namely the
    // magic number, the header's size 12 and the payload's length. "first" thus becomes 12 + 5 =
    // 17 bytes. The tests send it through the raw built-in to choose where it is split or joined.
    static std::string Framed(const std::string& payload) {
        std::string packet(12, '\0');
        net_put_word(reinterpret_cast<uint8_t*>(&packet[0]), kPacketMagic);
        net_put_word(reinterpret_cast<uint8_t*>(&packet[4]), 12);
        net_put_word(reinterpret_cast<uint8_t*>(&packet[8]), uint32_t(payload.size()));
        return packet + payload;
    }
    AsyncEventRunner previous_runner_ = nullptr;
};

TEST_F(NetworkTest, AClientLogsInAndFramedPacketsArriveWholeAndInOrder) {
    const int port = FreePort();
    ASSERT_EQ(Real("network_create_server", {0, port, 4}), 0);
    ASSERT_EQ(Real("network_create_socket", {0}), 1);
    // The blocking connect keeps the server answering while it waits for the greeting.
    ASSERT_EQ(Real("network_connect", {1, "127.0.0.1", port}), 0);
    // No polling was needed: the connect event was raised while network_connect was still waiting.
    ASSERT_EQ(g_network_events.size(), 1u);
    EXPECT_EQ(g_network_events[0].Real("type"), 1);
    // The id is the server's handle, while socket names the new connection on the server's side.
    EXPECT_EQ(g_network_events[0].Real("id"), 0);
    EXPECT_EQ(g_network_events[0].Real("socket"), 2);  // the accepted client takes the next free handle
    EXPECT_EQ(g_network_events[0].Real("port"), port);
    EXPECT_EQ(g_network_events[0].ip, "127.0.0.1");

    // The return value counts the header too: 10 + 12 = 22. The event's size below is the payload
    // alone.
    EXPECT_EQ(Real("network_send_packet", {1, Buffer("0123456789"), 10}), 22);
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u);
    EXPECT_EQ(g_network_events[1].Real("type"), 3);
    EXPECT_EQ(g_network_events[1].Real("id"), 2);
    EXPECT_EQ(g_network_events[1].Real("size"), 10);
    EXPECT_EQ(g_network_events[1].bytes, "0123456789");
    // The event's buffer lives only during the event.
    EXPECT_EQ(buffer_get(int32_t(g_network_events[1].Real("buffer"))), nullptr);

    // One packet split over two sends arrives once, whole; two packets in one send arrive apart.
    const std::string split = Framed("split packet");
    // 15 bytes are the whole header and the first three of the payload, so the receiver knows the
    // length but has to wait for the rest.
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(split.substr(0, 15)), 15}), 15);
    // Polls several times to show that the partial packet raises no event.
    for (int i = 0; i < 5; ++i) network_poll();
    EXPECT_EQ(g_network_events.size(), 2u);
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(split.substr(15)), double(split.size() - 15)}),
              split.size() - 15);
    PollFor(3);
    // 17 and 18 bytes in one send: the receiver has to find the second header right after the
    // first payload.
    const std::string two = Framed("first") + Framed("second");
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(two), double(two.size())}), two.size());
    PollFor(5);
    ASSERT_EQ(g_network_events.size(), 5u);
    EXPECT_EQ(g_network_events[2].bytes, "split packet");
    EXPECT_EQ(g_network_events[3].bytes, "first");
    EXPECT_EQ(g_network_events[4].bytes, "second");

    // The server answers its client: a framed packet back, and the client hears it.
    EXPECT_EQ(Real("network_send_packet", {2, Buffer("pong"), 4}), 16);
    // Handle 2 is the server's end of the connection, and what is sent through it arrives at
    // socket 1. The event's id is the receiving handle.
    PollFor(6);
    ASSERT_EQ(g_network_events.size(), 6u);
    EXPECT_EQ(g_network_events[5].Real("id"), 1);
    EXPECT_EQ(g_network_events[5].bytes, "pong");

    // Closing the client: the server reports its client gone.
    call_builtin("network_destroy", {1});
    PollFor(7);
    ASSERT_EQ(g_network_events.size(), 7u);
    // The loss is reported with the handle the accepted client had, and that slot is free again
    // afterwards.
    EXPECT_EQ(g_network_events[6].Real("type"), 2);
    EXPECT_EQ(g_network_events[6].Real("socket"), 2);
    EXPECT_FALSE(network_slot(2)->in_use);
}

TEST_F(NetworkTest, AWrongLoginAFullServerAndAnOversizedPacketAreTurnedAway) {
    const int port = FreePort();
    // A limit of one client, so that the second login further down finds the server full.
    ASSERT_EQ(Real("network_create_server", {0, port, 1}), 0);
    // A raw client answers the greeting with something else: dropped, no event.
    ASSERT_EQ(Real("network_create_socket", {0}), 1);
    // The raw connect does not answer the greeting by itself, so the test sees the greeting as
    // data and can send a wrong reply.
    ASSERT_EQ(Real("network_connect_raw", {1, "127.0.0.1", port}), 0);
    network_poll();
    PollFor(1);
    ASSERT_EQ(g_network_events.size(), 1u);  // the greeting, as raw data
    EXPECT_EQ(g_network_events[0].Real("type"), 3);
    EXPECT_EQ(g_network_events[0].bytes, std::string(kGreeting, kGreetingSize));
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(std::string(16, 'x')), 16}), 16);
    // Gives the server time to read the reply. Neither a connect nor a disconnect event may come,
    // since the connection never became a client.
    for (int i = 0; i < 20; ++i) network_poll();
    EXPECT_EQ(g_network_events.size(), 1u);
    EXPECT_EQ(network_slot(0)->server->client_count, 0);

    // With the one place taken, the next client hears "PV:BYE".
    ASSERT_EQ(Real("network_create_socket", {0}), 1 + 1);
    // The socket got handle 2, so the connection that was turned away no longer holds a slot.
    ASSERT_EQ(Real("network_connect", {2, "127.0.0.1", port}), 0);
    EXPECT_EQ(network_slot(0)->server->client_count, 1);
    // Handle 3 belongs to the accepted end of the second socket's connection, so the next one is
    // 4.
    ASSERT_EQ(Real("network_create_socket", {0}), 4);
    EXPECT_EQ(Real("network_connect", {4, "127.0.0.1", port}), -1);

    // A packet announcing more than the cap closes that connection, not the game.
    const size_t before = g_network_events.size();
    std::string huge(12, '\0');
    net_put_word(reinterpret_cast<uint8_t*>(&huge[0]), kPacketMagic);
    net_put_word(reinterpret_cast<uint8_t*>(&huge[4]), 12);
    // Read as a signed 32-bit number this length would be -16, so the case also covers a size that
    // must not be taken for a small one. No payload follows: the announced length alone decides.
    net_put_word(reinterpret_cast<uint8_t*>(&huge[8]), 0xFFFFFFF0u);
    EXPECT_EQ(Real("network_send_raw", {2, Buffer(huge), 12}), 12);
    PollFor(before + 1);
    ASSERT_EQ(g_network_events.size(), before + 1);
    EXPECT_EQ(g_network_events.back().Real("type"), 2);
    // The dropped client gives its place back.
    EXPECT_EQ(network_slot(0)->server->client_count, 0);
}

TEST_F(NetworkTest, ARawServerReportsAtAcceptAndOutlivesNothing) {
    ASSERT_NO_FATAL_FAILURE(ConnectRawClient("localhost"));
    EXPECT_EQ(g_network_events[0].Real("type"), 1);
    // The handle is taken from the event, as a script would learn it.
    const double client = g_network_events[0].Real("socket");
    // A raw send adds no header, so 9 bytes are reported as 9. Without the magic number the
    // receiver passes the bytes on as they came.
    EXPECT_EQ(Real("network_send_raw", {1, Buffer("no header"), 9}), 9);
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u);
    EXPECT_EQ(g_network_events[1].bytes, "no header");
    EXPECT_EQ(g_network_events[1].Real("id"), client);
    // A destroyed server leaves its clients open, reporting under their own handles.
    call_builtin("network_destroy", {0});
    // Socket 1 is still connected to the accepted end, which now has no server in slot 0.
    EXPECT_EQ(Real("network_send_raw", {1, Buffer("still here"), 10}), 10);
    PollFor(3);
    ASSERT_EQ(g_network_events.size(), 3u);
    EXPECT_EQ(g_network_events[2].bytes, "still here");
    EXPECT_EQ(g_network_events[2].Real("id"), client);
}

TEST_F(NetworkTest, DatagramsCarryTheirSenderAndFramedOnesLoseTheirHeader) {
    const int port_a = FreePort(SOCK_DGRAM), port_b = FreePort(SOCK_DGRAM);
    // The first argument picks the kind of socket: 1 for datagrams here, 0 for a stream in the TCP
    // tests.
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_a}), 0);
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_b}), 1);
    // 22 bytes leave, 10 of payload and 12 of header, but the event shows only the payload.
    EXPECT_EQ(Real("network_send_udp", {0, "127.0.0.1", port_b, Buffer("0123456789"), 10}), 22);
    PollFor(1);
    ASSERT_EQ(g_network_events.size(), 1u);
    EXPECT_EQ(g_network_events[0].Real("id"), 1);
    EXPECT_EQ(g_network_events[0].Real("size"), 10);
    // A datagram event names the sender's port, which lets a script answer it.
    EXPECT_EQ(g_network_events[0].Real("port"), port_a);
    EXPECT_EQ(g_network_events[0].ip, "127.0.0.1");
    EXPECT_EQ(g_network_events[0].bytes, "0123456789");
    // The raw variant goes the other way and sends the three bytes without a header.
    EXPECT_EQ(Real("network_send_udp_raw", {1, "127.0.0.1", port_a, Buffer("abc"), 3}), 3);
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u);
    EXPECT_EQ(g_network_events[1].Real("id"), 0);
    EXPECT_EQ(g_network_events[1].bytes, "abc");
    // A size past the buffer's end sends only the buffer.
    EXPECT_EQ(Real("network_send_udp_raw", {1, "127.0.0.1", port_a, Buffer("xy"), 5000}), 2);
}

TEST_F(NetworkTest, AnEmptyDatagramHoldsNothingUpAndAPlainDatagramSocketListensOnTheBindAddress) {
    const int port = FreePort(SOCK_DGRAM);
    ASSERT_EQ(Real("network_create_server", {1, port, 4}), 0);
    ASSERT_EQ(Real("network_create_socket", {1}), 1);
    // Bound at creation, to the loopback address (no options name another), not to every interface.
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // Asks the kernel for the real binding, since the built-in returns nothing but the handle.
    ASSERT_EQ(getsockname(network_slot(1)->socket->fd, reinterpret_cast<sockaddr*>(&bound), &size), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);
    // No port was asked for, yet one must have been assigned, or nothing could be sent to this
    // socket below.
    ASSERT_NE(bound.sin_port, 0);

    // An empty datagram, then one with bytes, to the server and to the plain socket.
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    // A plain system socket sends here, so neither datagram passes through the engine's own
    // sending code.
    for (const int to : {port, int(ntohs(bound.sin_port))}) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(to));
        // The empty one goes first: a receiver that took its length of 0 for "nothing left to
        // read" would leave "after" waiting behind it.
        for (const std::string bytes : {"", "after"})
            ASSERT_EQ(
                sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a),
                ssize_t(bytes.size()));
    }
    close(sender);
    PollFor(2);
    // Four datagrams were sent and two events came, so the empty ones raised none.
    ASSERT_EQ(g_network_events.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Slot 0, the server, reports before slot 1, the plain socket.
        EXPECT_EQ(g_network_events[i].Real("id"), double(i));
        EXPECT_EQ(g_network_events[i].bytes, "after");
    }
}

TEST_F(NetworkTest, AFramedPacketWhoseHeaderArrivesInPiecesArrivesWhole) {
    ASSERT_NO_FATAL_FAILURE(ConnectRawClient("127.0.0.1"));
    // The header's words end at bytes 4, 8 and 12. The cuts fall inside the first word, right
    // after it, one byte before the end of the second, and one byte before the end of the header.
    for (const size_t cut : {1, 4, 7, 11}) {
        const std::string payload = "cut after " + std::to_string(cut);
        const std::string packet = Framed(payload);
        const size_t before = g_network_events.size();
        EXPECT_EQ(Real("network_send_raw", {1, Buffer(packet.substr(0, cut)), double(cut)}), cut);
        for (int i = 0; i < 5; ++i) network_poll();
        // The bytes so far could still begin a header, so they are held back and not reported as
        // raw data.
        EXPECT_EQ(g_network_events.size(), before) << cut;
        EXPECT_EQ(Real("network_send_raw", {1, Buffer(packet.substr(cut)), double(packet.size() - cut)}),
                  packet.size() - cut);
        // One event for both pieces, compared with the count taken at the start of this round,
        // because events pile up over the loop.
        PollFor(before + 1);
        ASSERT_EQ(g_network_events.size(), before + 1) << cut;
        EXPECT_EQ(g_network_events.back().bytes, payload);
    }
    // A few bytes that cannot begin a header are raw data at once.
    const std::string raw = "\xDE\xC0\xAD\x01";
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(raw), 4}), 4);
    // Four bytes are too few for a header, but they already differ from how one begins, so nothing
    // is waited for.
    PollFor(g_network_events.size() + 1);
    EXPECT_EQ(g_network_events.back().bytes, raw);
}

// A framed packet with no payload raises its event, with an empty buffer, over a stream and as a
// datagram; an empty raw datagram still raises none.
TEST_F(NetworkTest, AFramedPacketWithAnEmptyPayloadRaisesItsEvent) {
    ASSERT_NO_FATAL_FAILURE(ConnectRawClient("127.0.0.1"));
    const std::string empty = Framed("");
    // The packet is the 12 header bytes alone. The receiver must act on the header without waiting
    // for payload.
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(empty), 12}), 12);
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u) << "the event of the stream's empty packet";
    EXPECT_EQ(g_network_events[1].Real("type"), 3);
    EXPECT_EQ(g_network_events[1].Real("size"), 0);
    EXPECT_EQ(g_network_events[1].bytes, "");

    const int port_a = FreePort(SOCK_DGRAM), port_b = FreePort(SOCK_DGRAM);
    // Handles 0 to 2 are still taken by the stream's server, client and accepted connection.
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_a}), 3);
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_b}), 4);
    // The frame is already built, so the raw variant sends it as it is; network_send_udp would put
    // a second header in front.
    EXPECT_EQ(Real("network_send_udp_raw", {3, "127.0.0.1", port_b, Buffer(empty), 12}), 12);
    PollFor(3);
    ASSERT_EQ(g_network_events.size(), 3u) << "the event of the empty framed datagram";
    EXPECT_EQ(g_network_events[2].Real("id"), 4);
    EXPECT_EQ(g_network_events[2].Real("size"), 0);
}

// A header announcing a large packet reserves nothing before its bytes arrive; the packet still
// arrives whole as they do.
TEST_F(NetworkTest, AnAnnouncedSizeIsNotReservedBeforeItsBytesArrive) {
    ASSERT_NO_FATAL_FAILURE(ConnectRawClient("127.0.0.1"));
    // The accepted end of the connection, whose receive buffer is measured at the end.
    const vqSocket* receiver = network_slot(int32_t(g_network_events[0].Real("socket")))->socket;
    ASSERT_NE(receiver, nullptr);

    const std::string large(300000, 'q');
    const std::string whole = Framed(large);
    // The full 300012 bytes count as sent. They may reach the other end in many pieces, and the
    // event must come once, after the last of them.
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(whole), double(whole.size())}), whole.size());
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u) << "the event of the large packet";
    EXPECT_EQ(g_network_events[1].bytes, large);

    std::string announced(12, '\0');
    net_put_word(reinterpret_cast<uint8_t*>(&announced[0]), kPacketMagic);
    net_put_word(reinterpret_cast<uint8_t*>(&announced[4]), 12);
    // Payload and header together come to exactly kMaxPacketSize, the largest size announced here
    // without the connection being closed for it.
    net_put_word(reinterpret_cast<uint8_t*>(&announced[8]), uint32_t(kMaxPacketSize - 12));
    announced += "only a few bytes";
    EXPECT_EQ(Real("network_send_raw", {1, Buffer(announced), double(announced.size())}), announced.size());
    // Pauses between the polls so that the few bytes have time to arrive and be read.
    for (int i = 0; i < 20; ++i) {
        network_poll();
        usleep(1000);
    }
    // Neither data nor a disconnect: the packet is incomplete, and the connection stays open
    // waiting for it.
    EXPECT_EQ(g_network_events.size(), 2u);
    // The bound is loose on purpose. It tells a buffer that grows with what arrives from one that
    // was sized by the announcement.
    EXPECT_LT(receiver->receive.size(), size_t(kMaxPacketSize) / 8);
}

TEST_F(NetworkTest, ANonBlockingConnectReportsItsOutcomeLater) {
    const int port = FreePort();
    ASSERT_EQ(Real("network_create_server", {0, port, 4}), 0);
    // Setting 1 with the value 1 makes the connects that follow return at once. It must come
    // before network_connect.
    EXPECT_EQ(Real("network_set_config", {1, 1}), 0);
    ASSERT_EQ(Real("network_create_socket", {0}), 1);
    // Here 0 means only that the attempt has begun; whether it worked is told by the type 4 event.
    EXPECT_EQ(Real("network_connect", {1, "127.0.0.1", port}), 0);
    EXPECT_TRUE(g_network_events.empty());
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u);
    // The server reports its new client first, and then the client hears that its login succeeded.
    EXPECT_EQ(g_network_events[0].Real("type"), 1);
    EXPECT_EQ(g_network_events[1].Real("type"), 4);
    EXPECT_EQ(g_network_events[1].Real("socket"), 1);
    EXPECT_EQ(g_network_events[1].Real("succeeded"), 1);

    // Nobody listens: the outcome is a failure.
    ASSERT_EQ(Real("network_create_socket", {0}), 3);
    EXPECT_EQ(Real("network_set_config", {0, 2000}), 0);
    // The port was free a moment ago, so the attempt meets no listener.
    const double refused = Real("network_connect", {3, "127.0.0.1", FreePort()});
    // On loopback a refusal may be known before the call returns or only at a later poll. Either
    // is accepted: a type 4 event with succeeded 0, or a negative result at once.
    if (refused == 0) {
        PollFor(3);
        ASSERT_EQ(g_network_events.size(), 3u);
        EXPECT_EQ(g_network_events[2].Real("type"), 4);
        EXPECT_EQ(g_network_events[2].Real("succeeded"), 0);
    } else {
        EXPECT_LT(refused, 0);
    }
}

TEST_F(NetworkTest, BadArgumentsAreReported) {
    // Each case names a call, its result and a part of the expected error. A null error means that
    // only the result is compared, as for the sends with an unused socket or buffer handle.
    const struct {
        const char* builtin;
        std::vector<ScriptValue> args;
        double result;
        const char* error;
    } cases[] = {
        {"network_set_config", {5, 0}, -1, "network_set_config : unknown parameter"},
        {"network_create_server",
         {0, 9999, 1015},
         -1,
         "Maximum number of clients for server must be less than 1014 on this platform"},
        {"network_create_server",
         {0, 9999, 0},
         -1,
         "Maximum number of clients for server cannot be less than 1"},
        {"network_connect", {0, "127.0.0.1", "80"}, 0, "Illegal argument type"},
        {"network_connect", {7, "127.0.0.1", 80}, 0, "Illegal socket index"},
        {"network_send_packet", {7, 0, 10}, -1, nullptr},
        {"network_send_broadcast", {0, 9999, 77, 10}, -1, nullptr},
    };
    // Slot 0 holds a real socket, so the case with the port given as text fails on the argument's
    // type and not on the socket index. Slot 7 stays unused for the others.
    ASSERT_EQ(Real("network_create_socket", {1}), 0);
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this call alone.
        captured_errors().clear();
        std::vector<ScriptValue> args = c.args;
        EXPECT_EQ(call_builtin(c.builtin, args).real, c.result) << c.builtin;
        if (c.error != nullptr) {
            ASSERT_EQ(errors().size(), 1u) << c.builtin;
            // Only a part of the message has to match; the surrounding text is not fixed here.
            EXPECT_NE(errors()[0].find(c.error), std::string::npos) << errors()[0];
        }
    }
    EXPECT_EQ(call_builtin("network_resolve", {"localhost"}).kind_of(), uint32_t(VALUE_STRING));
    // Kept in a variable because the text is read through a pointer to the value, which must still
    // exist at that point.
    ScriptValue resolved = call_builtin("network_resolve", {"localhost"});
    EXPECT_STREQ(value_get_text(&resolved), "127.0.0.1");
}

}  // namespace

namespace {

// Reliable datagrams: a checksummed, numbered packet; duplicates and corrupt copies never reach
// the scripts; what is not acknowledged is queued for resending.
TEST_F(NetworkTest, ReliableDatagramsArriveOnceAndAreAcknowledged) {
    const int port_a = FreePort(SOCK_DGRAM), port_b = FreePort(SOCK_DGRAM);
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_a}), 0);
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_b}), 1);
    // Setting 2 takes a socket handle as its value and turns reliable delivery on for that socket.
    // Both ends need it: one to number and queue its packets, the other to check and acknowledge
    // them.
    for (double socket : {0, 1}) EXPECT_EQ(Real("network_set_config", {2, socket}), 0);
    // Returns 10, the payload alone, unlike the 22 of a framed datagram.
    EXPECT_EQ(Real("network_send_udp", {0, "127.0.0.1", port_b, Buffer("0123456789"), 10}), 10);
    // Nothing has been polled yet, so no acknowledgement can have been read and the packet is
    // still queued.
    EXPECT_EQ(reliable_queue_length(), 1);
    PollFor(1);
    ASSERT_EQ(g_network_events.size(), 1u);
    EXPECT_EQ(g_network_events[0].bytes, "0123456789");
    EXPECT_EQ(g_network_events[0].Real("port"), port_a);

    // The same packet again (a resend), and a copy with one bit flipped: neither is delivered.
    const int port_c = FreePort(SOCK_DGRAM);
    ASSERT_EQ(Real("network_create_socket_ext", {1, port_c}), 2);
    // 12 bytes of header and 10 of payload. The header's words are the checksum at 0, the value 1
    // at 4 and the sequence number at 8.
    std::string packet(22, '\0');
    net_put_word(reinterpret_cast<uint8_t*>(&packet[4]), 1);
    net_put_word(reinterpret_cast<uint8_t*>(&packet[8]), 1);  // the first sequence number
    packet.replace(12, 10, "0123456789");
    // Written last, because the checksum covers the 18 bytes after it, from byte 4 to the end of
    // the payload.
    net_put_word(reinterpret_cast<uint8_t*>(&packet[0]), crc32_bytes(&packet[4], 18));
    EXPECT_EQ(Real("network_set_config", {2, 2}), 0);
    // From another port it is another peer: new to it.
    EXPECT_EQ(Real("network_send_udp_raw", {2, "127.0.0.1", port_b, Buffer(packet), 22}), 22);
    PollFor(2);
    ASSERT_EQ(g_network_events.size(), 2u);
    // The same sender and the same sequence number make this copy a duplicate.
    EXPECT_EQ(Real("network_send_udp_raw", {2, "127.0.0.1", port_b, Buffer(packet), 22}), 22);
    std::string flipped = packet;
    // Byte 15 is the fourth of the payload: '3' becomes '7', while the checksum still belongs to
    // the old bytes.
    flipped[15] ^= 4;
    EXPECT_EQ(Real("network_send_udp_raw", {2, "127.0.0.1", port_b, Buffer(flipped), 22}), 22);
    // Leaves time for both copies to be read before the count is compared.
    for (int i = 0; i < 20; ++i) network_poll();
    EXPECT_EQ(g_network_events.size(), 2u);
}

}  // namespace
