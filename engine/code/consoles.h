#pragma once
// Consoles every subsystem writes its log lines to.

class tagIConsole {
public:
    virtual ~tagIConsole() = default;
    virtual bool Query(int, int) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Text console: prints to standard output.
class TConsole : public tagIConsole {
public:
    constexpr TConsole(bool file, bool enabled) : file_(file), enabled_(enabled) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    // Diagnostics console (as opposed to script output).
    bool File() const { return file_; }

private:
    bool file_;
    bool enabled_;
};

// Engine diagnostics.
extern TConsole DebugConsole;
// Script output and error lines.
extern TConsole OutputConsole;
// Start-up step names and the loader's chunk log; silent unless "-debugoutput" is given.
extern TConsole VerboseConsole;
