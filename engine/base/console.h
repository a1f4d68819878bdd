#pragma once
// Message consoles. Interim form: only the error console, which always prints to stderr.

class tagIConsole {
public:
    virtual ~tagIConsole() = default;
    // Writes one printf-style formatted line.
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Run-time warnings and failures of device, file and drawing operations.
extern tagIConsole& error_console;
