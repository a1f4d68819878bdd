#pragma once
// The socket layer under the script networking: address resolution, the bind address of servers,
// error texts with the error numbers scripts know, and the packet dump of -networkdebug.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Resolves a name ("localhost", a dotted address, or a host name) to an IPv4 address; false when it
// cannot, with the resolver's error kept as the last network error.
bool net_resolve(const char* name, in_addr* address);
// The dotted-decimal text of a name's address; false when it cannot be resolved.
bool net_resolve_text(const char* name, std::string* text);
// "%d.%d.%d.%d" of an address.
std::string net_address_text(const in_addr& address);

// The address servers and bound sockets listen on: the loopback address unless the game's
// options.ini names another ([Network] BindAddress).
const in_addr& net_bind_address();
void net_set_bind_address(const char* dotted);

// The error number of the last failed socket call, in the numbering scripts see (10004 for an
// interrupted call ... 10061 for a refused connection); 0 when there is none.
int net_last_error();
// Logs the text of an error number on the debug output (nothing for numbers without a text).
void net_log_error(int code);

// The packet dump: the prefix, then 16 bytes a line with their offset, hex and characters.
void net_hex_dump(const char* prefix, const uint8_t* bytes, size_t count);
// True when -networkdebug asked for the packet dump.
bool net_dump_enabled();

// Bytes the socket has pending for reading (0 when none or on error).
int net_pending(int fd);
// Switches a socket between blocking and non-blocking; false when that fails.
bool net_set_non_blocking(int fd, bool on);
