#pragma once
// Reliable datagrams over a UDP socket: each packet carries a checksum and a sequence number;
// receivers acknowledge what they got once a second and drop duplicates and corrupt packets;
// senders resend what was not acknowledged every 3 seconds.

#include <cstdint>
#include <string>

// Sends the buffer's first `size` bytes as a data packet; the payload bytes sent, -4 when nothing
// beyond the header went, or the datagram send's negative error.
int32_t reliable_send(int32_t socket, const char* address, int32_t port, const uint8_t* bytes, int32_t size);
// A received datagram: the offset of its payload, or -1 when it is dropped (corrupt, duplicate,
// acknowledgement or unknown kind).
int32_t reliable_receive(int32_t socket, const uint8_t* bytes, int32_t length, const std::string& address,
                         int32_t port);
// Every frame: acknowledgements due, then resends due.
void reliable_pass();
// Forgets every queued packet, peer and the sequence counter (tests and resets).
void reliable_reset();
// Packets waiting for their acknowledgement.
int32_t reliable_queue_length();
