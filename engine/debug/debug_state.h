#pragma once
// The debug area's mutable state in one record: the overlay's timing bar and saved render state,
// the profiler, the debugger link, the evaluation of watch expressions and the writers' output.

#include <netinet/in.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/debugger_link_status.h"
#include "engine/debug/profile_tree.h"
#include "engine/debug/timing_frame.h"

class CCode;
class CInstance;
class IBuffer;
class vqSocket;

struct SavedOverlayState {
    uint32_t depth_test, cull, lighting, fog;
    float view[16], projection[16];
};

struct OverlayState {
    TimingFrame timing = {};
    SavedOverlayState saved = {};
    int click_progress = 0;
};

// Where the step in progress began: the running code, its source line and the nesting depth.
struct StepStart {
    const CCode* code = nullptr;
    int line = -1;
    int32_t depth = 0;
};
struct EventTag {
    uint16_t tag;
    std::string text;
};
// A connection greeted and not yet logged in; its login may come in any number of pieces.
struct WaitingClient {
    std::unique_ptr<vqSocket> socket;
    int64_t accepted_at = 0;
    std::vector<uint8_t> login;
};

// Everything the link keeps between calls; a fresh record is the state of a fresh start.
struct DebuggerLinkRecord {
    DebuggerLinkState state;
    std::unique_ptr<vqSocket> listener;
    // The client that logged in; connections waiting to log in beside it.
    std::unique_ptr<vqSocket> client;
    std::vector<WaitingClient> waiting;
    int32_t port = 0;
    bool connected = false;
    // Modal dialogs shown while a debugger is connected: profiling stays suspended while any is up.
    int dialogs = 0;
    bool at_breakpoint = false;
    bool last_left = false;
    int ping_fd = -1;
    sockaddr_in ping_to{};
    std::string ping_address;
    int64_t last_ping = 0;
    int64_t last_service = 0;
    std::unique_ptr<IBuffer> reply;
    // A step asked for in a read holds back the requests after it until the link is next served
    // (where the step stops, when it stops before the next frame).
    bool defer = false;
    std::deque<std::vector<uint8_t>> deferred;
    size_t deferred_bytes = 0;
    StepStart step;
    // Set while requests are being served: code the link runs meanwhile does not serve it again.
    bool serving = false;
    // Tagged events since the last status reply.
    std::vector<EventTag> tags;
    bool tags_warned = false;
    // Set while the debugger holds the game paused (hides the overlay's timing bar).
    bool paused = false;
};

struct WatchEvaluation {
    // The instance expressions run on when no instance is picked, made at first use.
    std::unique_ptr<CInstance> blank;
    bool evaluating = false;
};

struct DebugState {
    OverlayState overlay;
    Profiler profiler;
    DebuggerLinkRecord link;
    WatchEvaluation evaluation;
    // The writers' text output.
    std::vector<char> output;
};
// Initialised with its file (the link's queue of deferred requests is made then), before the game
// runs; nothing reaches it from a static initialiser.
extern DebugState g_debug;
