#pragma once
// The debugger link: a TCP listener on the loopback address for one external debugger at a time,
// off unless the command line gives it a port. A client is greeted and logs in with the socket
// layer's handshake (a protocol check, not an access control: anything on this machine that can
// reach the port can drive the game) within a few seconds or is closed, then sends requests:
//
//   u32 0xBE11C0DE, u32 44, u32 total length (header included), u32 command, command data
//
// and gets replies: u32 0xBE11C0DE, u32 total length, u32 command, reply data. Every length and
// count in a request is checked against the bytes it came with; a malformed request closes that
// connection and nothing else. Requests are handled on the main thread only: once per frame, while
// the debugger holds the game paused, every few thousand branches of interpreted code and while a
// modal dialog or a system message box waits.

#include <cstdint>

#include "engine/code/debugger_hooks.h"
#include "engine/debug/debugger_link_status.h"

class IBuffer;

// The largest request the link reads; a larger one closes the connection.
constexpr int32_t kDebuggerMaxRequest = 1024 * 1024;
// A reply that grows past this closes the connection instead of being sent.
constexpr int32_t kDebuggerMaxReply = 16 * 1024 * 1024;

// Listens on 127.0.0.1 at the port (0: any free port); false when the socket cannot be made.
bool debugger_link_start(int32_t port);
// Announces the running link until a debugger logs in: the 8 bytes "PVX:Ping" as one UDP datagram
// every half second to the address and port (the command line gives them; the address is
// 127.0.0.1 unless it names another). False when the link is off or the address is not IPv4.
bool debugger_ping_start(const char* address, int32_t port);
// Closes the client (as a disconnection) and the listener.
void debugger_link_stop();
// The port listened on, or 0 when the link is off.
int32_t debugger_link_port();

bool debugger_is_connected();
// The connection's login completed (true) or the client went away (false).
void debugger_connected(bool connected);

// Once per main-loop pass: takes the breakpoints out of the code, serves the client, puts them
// back. Nothing when the link is off.
void debug_service_frame();
// Holds execution while the debugger keeps the game paused, serving the client; true when the
// debugger asked for a step, false when it resumed or went away.
bool debug_pause_loop();

// Around a modal dialog of a built-in while a debugger is connected (DebuggerServedDialog):
// profiling is suspended for the dialog's duration. The link itself is served from the dialog's
// wait on this thread (the system's message box waits on a thread of its own meanwhile), so no
// second thread touches the game.
void debug_service_thread_start();
void debug_service_thread_stop();

// From inside long-running interpreted code (every few thousand branches): serves a connected
// debugger's requests and, when it asked for a pause, holds the run there until it lets go.
void debug_service_interpreted();

// Handles one whole request; the reply (when the command has one) is written into `reply` from its
// position 0. False when the request is malformed.
bool ProcessDebugPacket(const uint8_t* bytes, int32_t length, IBuffer* reply);

const DebuggerLinkState& debugger_link_state();
// True while the debugger holds the game paused (the main loop skips the step, the overlay its
// timing bar); cleared when the main loop is entered.
bool debugger_holds_game();
void debugger_hold_clear();
// Back to the state of a fresh start (the link must be off).
void debugger_link_reset();
