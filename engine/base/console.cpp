#include "engine/base/console.h"

#include <cstdarg>
#include <cstdio>

namespace {

class TConsole : public IConsole {
public:
    void Output(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
    }
};

class DummyConsole : public IConsole {
public:
    void Output(const char* format, ...) override {
        if (!enabled) return;
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
    }
    bool enabled = false;
};

TConsole g_error_console;
TConsole g_output_console;
DummyConsole g_debug_console;

}  // namespace

IConsole* error_console = &g_error_console;
IConsole* output_console = &g_output_console;
IConsole* debug_console = &g_debug_console;

void debug_console_set_enabled(bool on) {
    g_debug_console.enabled = on;
}
