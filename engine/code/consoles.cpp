#include "engine/code/consoles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/code/code_state.h"

// Constant-initialised: usable by code that runs before any static constructor.
constinit TConsole DebugConsole(true, true);
constinit TConsole OutputConsole(false, true);
constinit TConsole VerboseConsole(false, false);

namespace {
CodeState::ConsoleSettings& settings() {
    return g_code.consoles;
}

// Says that the console output cannot be written to `what`: on standard error, else on standard
// output when it can still be written and is printed to.
void say_lost(const char* what) {
    CodeState::ConsoleSettings& s = settings();
    const auto say = [what](FILE* stream, bool* failed) {
        *failed = std::fprintf(stream, "%s: the console output cannot be written\n", what) < 0 ||
                  std::fflush(stream) != 0;
        return !*failed;
    };
    if (!s.stderr_failed && !s.stderr_closed && say(stderr, &s.stderr_failed)) return;
    if (!s.stdout_failed && !s.stdout_closed && !s.print_suppressed) say(stdout, &s.stdout_failed);
}

// Once a file could not be written it is told once and left alone.
void append_to_file(const std::string& path, const char* text, bool* failed) {
    if (path.empty() || *failed) return;
    FILE* f = std::fopen(path.c_str(), "ab");
    bool written = f != nullptr && std::fputs(text, f) >= 0;
    if (f != nullptr) written = std::fclose(f) == 0 && written;
    *failed = !written;
    if (!written) say_lost(path.c_str());
}

// Writes to a standard stream until a write to it fails (a pipe whose reader has gone, a closed
// stream); that is told once on the other stream.
void print(FILE* stream, const char* text, bool* failed, bool closed) {
    if (*failed) return;
    *failed = closed || std::fputs(text, stream) < 0 || std::fflush(stream) != 0;
    if (*failed) say_lost(stream == stdout ? "standard output" : "standard error");
}

// Each CR LF or LF CR pair becomes one LF; the closing line end is replaced by one LF.
std::string layer_mode_text(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
            out += '\n';
            ++p;
        } else {
            out += *p;
        }
    }
    if (!out.empty()) out.pop_back();
    return out + '\n';
}
}  // namespace

void Console_SetOutputFiles(const char* output_file, const char* debug_output_file) {
    settings().output_file = output_file != nullptr ? output_file : "";
    settings().debug_output_file = debug_output_file != nullptr ? debug_output_file : "";
    settings().output_failed = settings().debug_output_failed = false;
}

void Console_GuardStandardStreams() {
    bool* closed[] = {nullptr, &settings().stdout_closed, &settings().stderr_closed};
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: fd itself unless a lower one is closed too, which the loop has
        // already filled.
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
        if (closed[fd] != nullptr) *closed[fd] = true;
    }
}

void Console_SetPrintSuppressed(bool suppressed) {
    settings().print_suppressed = suppressed;
}

void Console_SetLayerMode(bool layer_mode) {
    settings().layer_mode = layer_mode;
}

void TConsole::Output(const char* format, ...) {
    if (format == nullptr || !enabled_) return;
    CodeState::ConsoleSettings& s = settings();
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (capture_ != nullptr) {
        *capture_ += text;
        return;
    }
    if (file_)
        append_to_file(s.debug_output_file, text, &s.debug_output_failed);
    else
        append_to_file(s.output_file, text, &s.output_failed);
    if (s.print_suppressed) return;
    // Diagnostics go to standard error, script output to standard output.
    FILE* stream = file_ ? stderr : stdout;
    bool* failed = file_ ? &s.stderr_failed : &s.stdout_failed;
    print(stream, s.layer_mode ? layer_mode_text(text).c_str() : text, failed,
          file_ ? s.stderr_closed : s.stdout_closed);
}

TErrStreamConsole::TErrStreamConsole()
    : capacity_(102400), text_(static_cast<char*>(MemAlloc(102400, __FILE__, __LINE__, false))) {
    text_[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() {
    MemFree(text_);
}

void TErrStreamConsole::Output(const char* format, ...) {
    static char work[16384];
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(work, sizeof(work), format, args);
    va_end(args);
    const size_t have = std::strlen(text_), add = std::strlen(work);
    if (have + add + 2 >= capacity_) {
        capacity_ += uint32_t(add) + 1024;
        text_ = static_cast<char*>(MemRealloc(text_, capacity_, __FILE__, __LINE__));
    }
    std::memcpy(text_ + have, work, add + 1);
}

bool Console_PrintSuppressed() {
    return settings().print_suppressed;
}
