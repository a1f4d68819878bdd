#pragma once
// The three message consoles: errors (always printed), script output, and start-up progress
// (silent unless -debugoutput is given).

class IConsole {
public:
    virtual ~IConsole() = default;
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

extern IConsole* error_console;
extern IConsole* output_console;
extern IConsole* debug_console;

// Makes the debug console print (option -debugoutput) or drop its text.
void debug_console_set_enabled(bool on);
