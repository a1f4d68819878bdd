// The command line: the input as the text the runner reads its options from, and the input's bytes
// as options and their values, quoted or not. What the checks of values say on standard error goes
// nowhere (the stream only, not the descriptor a sanitizer reports on).
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/runner/command_line_parse.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Feeds the command-line parser each input twice: once as raw text, and once as a string of known
// options and values built by AsOptions, which gets past the option names far more often than raw
// bytes would. The words carry their own trailing spaces, while the lone quote, tab, slash and
// letter can join onto a neighbour. Standard error is swapped for a quiet stream around both
// calls.
std::string AsOptions(const uint8_t* data, size_t size) {
    static const char* const kWords[] = {"-debug ",
                                         "-game ",
                                         "-exit ",
                                         "-dir ",
                                         "-record ",
                                         "-playback ",
                                         "-output ",
                                         "-debugoutput ",
                                         "-profiledump ",
                                         "-sleepmargin ",
                                         "-play ",
                                         "-steps ",
                                         "-tracefile ",
                                         "-debugger ",
                                         "-debuggerping ",
                                         "-debuggerpingip ",
                                         "pvplayer://",
                                         "pvplayer:",
                                         "-headless ",
                                         "-novb ",
                                         "-multivb ",
                                         "\"",
                                         "\" ",
                                         " ",
                                         "0 ",
                                         "65535 ",
                                         "65536 ",
                                         "-1 ",
                                         "abc ",
                                         "/dev/zero ",
                                         "/ ",
                                         "2147483648 ",
                                         "1e9 ",
                                         "\t",
                                         "x",
                                         "/"};
    return fuzz::as_words(data, size, kWords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the stream is opened once per process and not for each input. If it cannot be
    // opened, stderr stays as it was.
    static FILE* const quiet = std::fopen("/dev/null", "w");
    FILE* const said = stderr;
    if (quiet != nullptr) stderr = quiet;
    // The input has no terminating zero, so it is copied into a string; a zero byte inside it ends
    // the text early for the parser.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseCommandLine(text.c_str());
    ParseCommandLine(AsOptions(data, size).c_str());
    // Restored before returning, so that later messages written through stderr are seen again.
    stderr = said;
    return 0;
}
