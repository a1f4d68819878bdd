/*
 * Adds acknowledgements, resends and duplicate detection to UDP datagrams. A packet built here
 * holds a checksum of all that follows it, a kind, a sequence number and, from byte 12, the body.
 * send_packet queues what it sends, and reliable_receive removes the entries that an
 * acknowledgement lists and notes incoming numbers in a ring for each peer. reliable_pass must run
 * regularly, because acknowledgements and resends start there.
 */
#include "engine/networking/reliable_datagrams.h"

#include <algorithm>
#include <list>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/code/crc32.h"
#include "engine/io/clock.h"
#include "engine/networking/network_table.h"
#include "engine/networking/networking_state.h"
#include "engine/networking/vq_socket.h"

namespace {

constexpr uint32_t kData = 1, kAcknowledgements = 2;
constexpr float kAcknowledgeInterval = 1.0f, kResendInterval = 3.0f;

bool Due(int64_t since, float seconds) {
    return float(time_microseconds() - since) / 1000000.0f > seconds;
}

// Finds the sender by handle each time, so a queued packet holds no pointer to a socket that may
// be deleted before the resend.
int32_t send_raw(int32_t socket, const std::string& address, int32_t port,
                 const std::vector<uint8_t>& packet) {
    vqSocket* sender = network_slot_sender(socket);
    if (sender == nullptr) return -1;
    return sender->SendDatagram(address.c_str(), port, packet.data(), int32_t(packet.size()), false);
}

// Makes, sends and queues a packet of the kind; the raw send's result.
int32_t send_packet(int32_t socket, const std::string& address, int32_t port, uint32_t kind,
                    const uint8_t* body, size_t size) {
    const uint32_t sequence = g_networking.reliable.next_sequence++;
    std::vector<uint8_t> packet(12 + size);
    net_put_word(&packet[4], kind);
    net_put_word(&packet[8], sequence);
    if (size > 0) std::copy(body, body + size, packet.begin() + 12);
    // Computed last, because it covers the kind, the sequence number and the body.
    net_put_word(&packet[0], crc32_bytes(&packet[4], packet.size() - 4));
    const int32_t sent = send_raw(socket, address, port, packet);
    // Queued whatever the send returned, so a failed send is tried again by reliable_pass.
    // Acknowledgement packets are queued too and wait for an acknowledgement of their own.
    g_networking.reliable.queue.push_back(
        {sequence, std::move(packet), address, port, socket, time_microseconds()});
    return sent;
}

// True when the number is new from this peer (and is remembered), false for a duplicate.
bool is_new(int32_t socket, const std::string& address, int32_t port, uint32_t sequence) {
    auto peer = std::find_if(
        g_networking.reliable.peers.begin(), g_networking.reliable.peers.end(),
        [&](const ReliablePeer& p) { return p.address == address && p.port == port && p.socket == socket; });
    if (peer != g_networking.reliable.peers.end()) {
        // Searches the whole ring, including numbers already acknowledged, so a repeat is
        // recognised while it is among the last 255 stored. It is not listed again, because the
        // acknowledgement packet is itself resent until confirmed.
        if (std::find(std::begin(peer->ring), std::end(peer->ring), sequence) != std::end(peer->ring)) {
            DebugConsole.Output("Already received packet %d from %s:%d\n", int(sequence), address.c_str(),
                                port);
            return false;
        }
    } else {
        ReliablePeer fresh;
        fresh.address = address;
        fresh.port = port;
        fresh.socket = socket;
        // Starting from now holds back the first acknowledgement for a second, so that several
        // numbers can share one packet.
        fresh.last_acknowledged = time_microseconds();
        g_networking.reliable.peers.push_back(fresh);
        peer = std::prev(g_networking.reliable.peers.end());
    }
    peer->ring[peer->write] = sequence;
    peer->write = (peer->write + 1) % kReliableRing;
    return true;
}

void Acknowledge(ReliablePeer& peer) {
    // The ring may have wrapped: read 250 and write 3 give -247 + 255 = 8 numbers, at 250 to 254
    // and 0 to 2.
    int pending = peer.write - peer.read;
    if (pending < 0) pending += kReliableRing;
    // last_acknowledged stays old here, so after a quiet spell a new number is acknowledged by the
    // next pass.
    if (pending == 0) return;
    std::vector<uint8_t> list(size_t(pending) * 4);
    for (int i = 0; i < pending; ++i)
        net_put_word(&list[size_t(i) * 4], peer.ring[(peer.read + i) % kReliableRing]);
    send_packet(peer.socket, peer.address, peer.port, kAcknowledgements, list.data(), list.size());
    peer.read = peer.write;
    peer.last_acknowledged = time_microseconds();
}

}  // namespace

// A payload of 100 bytes makes a packet of 112 and returns 100; an empty one sends 12 bytes and
// returns -4. The packet stays queued even when the result is negative.
int32_t reliable_send(int32_t socket, const char* address, int32_t port, const uint8_t* bytes, int32_t size) {
    const int32_t sent =
        send_packet(socket, address != nullptr ? address : "", port, kData, bytes, size_t(std::max(size, 0)));
    if (sent < 0) return sent;
    return sent <= 12 ? -4 : sent - 12;
}

int32_t reliable_receive(int32_t socket, const uint8_t* bytes, int32_t length, const std::string& address,
                         int32_t port) {
    // The length test comes first, so the checksum word and the kind byte exist before they are
    // read.
    if (length < 8 || net_word(bytes) != crc32_bytes(bytes + 4, size_t(length) - 4)) {
        DebugConsole.Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n",
                            address.c_str(), port);
        return -1;
    }
    const uint8_t kind = bytes[4];
    // Kind 0 carries no sequence number: its payload starts at byte 8, and it is neither checked
    // for repeats nor acknowledged.
    if (kind == 0) return 8;
    if ((kind == kData || kind == kAcknowledgements) && length < 12) return -1;
    if (kind == kData) return is_new(socket, address, port, net_word(bytes + 8)) ? 12 : -1;
    if (kind == kAcknowledgements) {
        if (!is_new(socket, address, port, net_word(bytes + 8))) return -1;
        for (int32_t at = 12; at + 4 <= length; at += 4) {
            const uint32_t sequence = net_word(bytes + at);
            const auto entry =
                std::find_if(g_networking.reliable.queue.begin(), g_networking.reliable.queue.end(),
                             [sequence](const ReliablePending& p) { return p.sequence == sequence; });
            if (entry != g_networking.reliable.queue.end()) g_networking.reliable.queue.erase(entry);
        }
        return -1;
    }
    DebugConsole.Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address.c_str(),
                        port);
    return -1;
}

void reliable_pass() {
    for (ReliablePeer& peer : g_networking.reliable.peers)
        if (Due(peer.last_acknowledged, kAcknowledgeInterval)) Acknowledge(peer);
    // Every due entry once: resent entries go to the end, behind the ones not yet looked at.
    size_t left = g_networking.reliable.queue.size();
    // New and resent entries join the back with the current time, so the front is the oldest and
    // the loop can stop at the first entry not yet due.
    while (left-- > 0 && !g_networking.reliable.queue.empty() &&
           Due(g_networking.reliable.queue.front().sent, kResendInterval)) {
        ReliablePending entry = std::move(g_networking.reliable.queue.front());
        g_networking.reliable.queue.pop_front();
        const NetworkSlot* slot = network_slot(entry.socket);
        if (slot != nullptr && slot->in_use) send_raw(entry.socket, entry.address, entry.port, entry.packet);
        entry.sent = time_microseconds();
        g_networking.reliable.queue.push_back(std::move(entry));
    }
}

void reliable_reset() {
    g_networking.reliable.next_sequence = 1;
    g_networking.reliable.queue.clear();
    g_networking.reliable.peers.clear();
}

int32_t reliable_queue_length() {
    // Counts queued acknowledgement packets as well as data packets.
    return int32_t(g_networking.reliable.queue.size());
}
