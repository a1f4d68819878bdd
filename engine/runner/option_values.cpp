/*
 * Turns option texts into usable values and reports problems on standard error instead of stopping
 * the run. A rejected port comes back as 0, and the other two functions only print.
 */
#include "engine/runner/option_values.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>

int32_t OptionValue_Port(const char* option, const std::string* text) {
    const char* what = std::string(option) == "-debugger" ? "link" : "ping";
    if (text == nullptr) {
        std::fprintf(stderr, "%s needs a port from 1 to 65535; the debugger %s stays off\n", option, what);
        return 0;
    }
    int32_t port = 0;
    const char* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, port);
    // The whole text must be the number: "6502x" leaves rest before the end, "65536" parses but is
    // out of range, and an empty text gives an error.
    if (error == std::errc() && rest == end && port >= 1 && port <= 65535) return port;
    std::fprintf(stderr, "%s %s: not a port from 1 to 65535; the debugger %s stays off\n", option,
                 text->c_str(), what);
    return 0;
}

void OptionValue_GivenAgain(const char* option) {
    std::fprintf(stderr, "%s is given more than once; the last value is used\n", option);
}

void OptionValue_CheckGameFile(const std::string& path) {
    struct stat info;
    const char* said;
    // stat follows symbolic links, so a link to a regular file counts as one and ends in "not
    // read".
    if (stat(path.c_str(), &info) != 0)
        said = "no such file";
    else if (S_ISDIR(info.st_mode))
        said = "a folder, not a game file";
    else if (!S_ISREG(info.st_mode))
        said = "not a regular file";
    else
        said = "not read";
    std::fprintf(stderr, "-game %s: %s; the game built into the program runs\n", path.c_str(), said);
}
