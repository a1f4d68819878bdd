#pragma once
// Consoles every subsystem writes its log lines to.

#include <cstdint>
#include <string>

class tagIConsole {
public:
    virtual ~tagIConsole() = default;
    virtual bool Query(int, int) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Text console: with the file flag set (diagnostics) standard error and the "-debugoutput" file,
// with it clear standard output and the "-output" file, when one was named. A stream or file that
// could not be written is written no more, and that is said once on standard error (on standard
// output when standard error is the one lost).
class TConsole : public tagIConsole {
public:
    constexpr TConsole(bool file, bool enabled) : file_(file), enabled_(enabled) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    // Diagnostics console (as opposed to script output).
    bool File() const { return file_; }
    // Clears the file flag (the verbose console once "-debugoutput" is given).
    void SetFile(bool file) { file_ = file; }
    // While set, output is appended here instead of printed or written to a file (tests, captured
    // reports).
    void CaptureInto(std::string* text) { capture_ = text; }

private:
    bool file_;
    bool enabled_;
    std::string* capture_ = nullptr;
};

// Engine diagnostics.
extern TConsole DebugConsole;
// Script output and error lines.
extern TConsole OutputConsole;
// Start-up step names and the loader's chunk log; silent unless "-debugoutput" is given.
extern TConsole VerboseConsole;

// Where console lines go besides standard output. Null or "" names no file.
void Console_SetOutputFiles(const char* output_file, const char* debug_output_file);
// A standard stream closed when the program starts is opened on /dev/null, so that no file the
// program opens takes its place; a closed output or error counts as a stream that cannot be written.
void Console_GuardStandardStreams();
// Headless runs print nothing to standard output.
void Console_SetPrintSuppressed(bool suppressed);
bool Console_PrintSuppressed();
// Layer-mode games print each line with CR LF pairs reduced and the closing line end normalised.
void Console_SetLayerMode(bool layer_mode);

// Console that collects its output in a growing text (the error report is built in two).
class TErrStreamConsole : public tagIConsole {
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* Text() const { return text_; }

private:
    uint32_t capacity_;
    char* text_;
};
